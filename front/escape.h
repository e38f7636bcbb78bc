// Text from a directory or a header block made safe to show on a terminal.
#pragma once

#include <string>
#include <string_view>

namespace morlent {

// text as UTF-8, with what could drive a terminal or reorder the line a
// person reads written as \ooo, byte by byte: C0 controls, DEL, C1
// controls, the bidirectional controls, and bytes kept undecoded. The
// trace and every message that repeats what was typed go through it. So that
// every \ooo stands for a byte, a backslash is written \134 too: on
// Windows, where it separates every folder of a path, only where three
// octal digits follow it, so that a path reads as typed.
std::string EscapeForTerminal(std::u32string_view text);

// The same for UTF-8 text, whose invalid bytes are escaped.
std::string EscapeForTerminal(std::string_view utf8);

}  // namespace morlent
