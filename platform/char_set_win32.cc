#include "platform/char_set.h"
#include "platform/win32_call.h"

namespace morlent {

std::string HeaderText(std::string_view text) {
  std::wstring wide = WideFromUtf8(text);
  if (wide.empty()) {
    return {};
  }
  int size = static_cast<int>(wide.size());
  // No best fit: a character the code page lacks must not pass for another.
  int length = WideCharToMultiByte(CP_OEMCP, WC_NO_BEST_FIT_CHARS, wide.data(), size, nullptr, 0,
                                   "?", nullptr);
  std::string bytes(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_OEMCP, WC_NO_BEST_FIT_CHARS, wide.data(), size, bytes.data(), length, "?",
                      nullptr);
  return bytes;
}

}  // namespace morlent
