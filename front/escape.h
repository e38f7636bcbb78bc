// Text from a directory or a header block made safe to show on a terminal.
#pragma once

#include <string>
#include <string_view>

namespace morlent {

// text as UTF-8, with what could drive a terminal or reorder the line a
// person reads written in the system's escape form, byte by byte (\ooo on
// Linux, <XX> on Windows): C0 controls, DEL, C1 controls, the
// bidirectional controls, and bytes kept undecoded. So that every escape
// reads back as what it was, what would begin one is escaped too (a
// backslash on Linux, "<" and ">" on Windows), and so is a double quote,
// which would end a quoted text: \" on Linux, <22> on Windows, where a
// folder's path ends with a backslash before its closing quote. A path on
// Windows thus reads exactly as typed. The trace and every message that
// repeats what was typed go through it.
std::string EscapeForTerminal(std::u32string_view text);

// The same for UTF-8 text, whose invalid bytes are escaped.
std::string EscapeForTerminal(std::string_view utf8);

}  // namespace morlent
