// Expected text for people written with \ooo escapes, as Linux shows it,
// turned into the form this system shows (<XX> on Windows).
#pragma once

#include <string>
#include <string_view>

#include "platform/system.h"

namespace morlent {

inline std::string InSystemEscapes(std::string_view octalForm) {
  if (kSystemByteEscape == ByteEscape::Octal) {
    return std::string(octalForm);
  }
  auto octal = [](char c) { return c >= '0' && c <= '7'; };
  std::string out;
  for (std::size_t at = 0; at < octalForm.size(); ++at) {
    if (octalForm[at] == '\\' && at + 3 < octalForm.size() && octal(octalForm[at + 1]) &&
        octal(octalForm[at + 2]) && octal(octalForm[at + 3])) {
      int byte = (octalForm[at + 1] - '0') * 64 + (octalForm[at + 2] - '0') * 8 +
                 (octalForm[at + 3] - '0');
      constexpr std::string_view kHex = "0123456789ABCDEF";
      out += '<';
      out += kHex[static_cast<std::size_t>(byte >> 4)];
      out += kHex[static_cast<std::size_t>(byte & 15)];
      out += '>';
      at += 3;
    } else {
      out += octalForm[at];
    }
  }
  return out;
}

}  // namespace morlent
