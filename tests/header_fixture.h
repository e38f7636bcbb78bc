// Builds index header blocks for the tests from their parts, so each test
// states only what it is about.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "index/header_block.h"

namespace morlent {

// Verdicts print by name in test failures. Every verdict has its case, so
// that a new one cannot be left without a name.
inline std::string_view VerdictName(Verdict verdict) {
  switch (verdict) {
    case Verdict::MatchedForward:
      return "MatchedForward";
    case Verdict::MatchedBackward:
      return "MatchedBackward";
    case Verdict::Gone:
      return "Gone";
    case Verdict::CannotOpen:
      return "CannotOpen";
    case Verdict::NotRegularFile:
      return "NotRegularFile";
    case Verdict::CannotRead:
      return "CannotRead";
    case Verdict::InUse:
      return "InUse";
    case Verdict::TooShort:
      return "TooShort";
    case Verdict::SortOrderAbsent:
      return "SortOrderAbsent";
    case Verdict::NoBackwardLabel:
      return "NoBackwardLabel";
    case Verdict::LabelsDiffer:
      return "LabelsDiffer";
  }
  return "(no verdict)";
}

inline void PrintTo(Verdict verdict, std::ostream* out) { *out << VerdictName(verdict); }

}  // namespace morlent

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

// The bytes of an index file of table T built under label for ASCII, as the
// fake system holds a file.
inline std::string IndexFileBytes(std::string_view label) {
  std::vector<unsigned char> block = HeaderBlock(0, Strings({"T", "ASCII", label}));
  return {block.begin(), block.end()};
}

}  // namespace morlent::testing
