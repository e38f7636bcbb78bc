// The text routines of the command line: blank trims.
#pragma once

#include <string>

namespace morlent {

// Drop blanks (code 32) only; tabs and other white space stay.
void TrimTrailingSpaces(std::string& text);
void TrimLeadingSpaces(std::string& text);

}  // namespace morlent
