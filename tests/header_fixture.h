// Builds index header blocks for the tests from their parts, so each test
// states only what it is about.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace morlent::testing {

// The strings, each followed by its zero byte.
inline std::string Strings(std::initializer_list<std::string_view> parts) {
  std::string out;
  for (std::string_view part : parts) {
    out += part;
    out += '\0';
  }
  return out;
}

// A block of length bytes: field count n at offset 33, body at offset
// 6·n + 203, zero bytes after it. The fixed part is filled with a non-zero
// byte so that reading the strings from the wrong offset shows.
inline std::vector<unsigned char> HeaderBlock(std::uint8_t fieldCount, std::string_view body,
                                              std::size_t length = 2048) {
  std::size_t start = 203 + 6 * std::size_t{fieldCount};
  std::vector<unsigned char> block(std::max(length, start + body.size()), 0);
  for (std::size_t i = 0; i < start; ++i) {
    block[i] = 0xA5;
  }
  block[33] = fieldCount;
  for (std::size_t i = 0; i < body.size(); ++i) {
    block[start + i] = static_cast<unsigned char>(body[i]);
  }
  block.resize(length);
  return block;
}

}  // namespace morlent::testing
