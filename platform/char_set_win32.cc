#include "platform/char_set.h"
#include "platform/char_set_system.h"
#include "platform/code_page.h"
#include "platform/win32_call.h"

namespace morlent {

CharSet DefaultCharSet() {
  // Without a console GetConsoleCP gives 0.
  UINT console = GetConsoleCP();
  return {.codePage = static_cast<int>(console != 0 ? console : GetOEMCP())};
}

std::optional<std::string> ListedNameForHeader(std::string_view listed, CharSet set) {
  return EncodeForHeader(listed, set);
}

std::optional<std::string> SystemEncode(std::string_view utf8, int codePage) {
  std::wstring wide = WideFromUtf8(utf8);
  if (wide.empty()) {
    return std::string();
  }
  auto page = static_cast<UINT>(codePage);
  int size = static_cast<int>(wide.size());
  int length = WideCharToMultiByte(page, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
  if (length <= 0) {
    return std::nullopt;
  }
  std::string bytes(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(page, 0, wide.data(), size, bytes.data(), length, nullptr, nullptr);
  // A character the page lacks comes out as a best fit or a default
  // character, which then reads back as another: only a text that reads
  // back as it was written is the typed text.
  int back = MultiByteToWideChar(page, 0, bytes.data(), length, nullptr, 0);
  std::wstring read(static_cast<std::size_t>(back > 0 ? back : 0), L'\0');
  MultiByteToWideChar(page, 0, bytes.data(), length, read.data(), back);
  if (read != wide || Utf8FromWide(wide) != utf8) {
    return std::nullopt;
  }
  return bytes;
}

std::u32string SystemDecode(std::string_view bytes, int codePage) {
  auto page = static_cast<UINT>(codePage);
  int size = static_cast<int>(bytes.size());
  int length = MultiByteToWideChar(page, MB_ERR_INVALID_CHARS, bytes.data(), size, nullptr, 0);
  if (bytes.empty() || length <= 0) {
    // Not text of that page: every byte beyond ASCII is kept as a byte.
    std::u32string text;
    for (char c : bytes) {
      auto byte = static_cast<unsigned char>(c);
      text += byte < 0x80 ? char32_t{byte} : static_cast<char32_t>(kKeptByteBase + byte);
    }
    return text;
  }
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(page, MB_ERR_INVALID_CHARS, bytes.data(), size, wide.data(), length);
  return DecodeUtf8(Utf8FromWide(wide));
}

}  // namespace morlent
