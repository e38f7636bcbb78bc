// ASCII upper-casing, the one case rule of the tool: only "a" to "z" change;
// every other byte, those above 127 included, stays as it is.
#pragma once

#include <string>

namespace morlent {

constexpr char UpperCaseAscii(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
}

// The same rule for a character decoded from a name.
constexpr char32_t UpperCaseAscii(char32_t c) { return c >= 'a' && c <= 'z' ? c - 32 : c; }

inline void UpperCaseAscii(std::string& text) {
  for (char& c : text) {
    c = UpperCaseAscii(c);
  }
}

}  // namespace morlent
