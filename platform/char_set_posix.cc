#include "platform/char_set.h"
#include "platform/char_set_system.h"
#include "platform/code_page.h"

namespace morlent {

CharSet DefaultCharSet() { return kBytesAsTyped; }

std::optional<std::string> ListedNameForHeader(std::string_view listed, CharSet /*set*/) {
  return std::string(listed);
}

// Linux knows no code page of its own: only the program's tables are named.
std::optional<std::string> SystemEncode(std::string_view /*utf8*/, int /*codePage*/) {
  return std::nullopt;
}

std::u32string SystemDecode(std::string_view bytes, int /*codePage*/) { return DecodeUtf8(bytes); }

}  // namespace morlent
