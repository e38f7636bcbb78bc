// Names from a directory made safe to show on a terminal.
#pragma once

#include <string>
#include <string_view>

namespace morlent {

// Bytes below 32, a backslash, and 127 and above written as \ooo, so that no
// name from a directory can drive the terminal.
std::string EscapeForTerminal(std::string_view text);

}  // namespace morlent
