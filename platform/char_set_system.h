// What each system adds to the character set: its code pages beyond the
// program's own tables.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace morlent {

// utf8 written in the system's code page codePage, none when the page lacks
// a character of it.
std::optional<std::string> SystemEncode(std::string_view utf8, int codePage);

// bytes read in the system's code page codePage.
std::u32string SystemDecode(std::string_view bytes, int codePage);

}  // namespace morlent
