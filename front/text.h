// The text routines of the command line: ASCII upper-casing and blank trims.
#pragma once

#include <string>

namespace morlent {

// Only "a" to "z" change; every other byte, those above 127 included, stays.
void UpperCaseAscii(std::string& text);

constexpr char UpperCaseAscii(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
}

// Drop blanks (code 32) only; tabs and other white space stay.
void TrimTrailingSpaces(std::string& text);
void TrimLeadingSpaces(std::string& text);

}  // namespace morlent
