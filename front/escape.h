// Text from a directory or a header block made safe to show on a terminal.
#pragma once

#include <string>
#include <string_view>

namespace morlent {

// text as UTF-8, with what could drive a terminal written as \ooo, byte by
// byte: C0 controls, DEL, C1 controls, and bytes kept undecoded; a
// backslash too, so that every \ooo stands for a byte.
std::string EscapeForTerminal(std::u32string_view text);

// The same for UTF-8 text, whose invalid bytes are escaped.
std::string EscapeForTerminal(std::string_view utf8);

}  // namespace morlent
