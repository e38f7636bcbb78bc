#include "front/escape.h"

#include "platform/code_page.h"
#include "platform/file_name.h"

namespace morlent {

namespace {

// Whether the backslash at text[at] would read as the start of an escape.
bool BackslashNeedsEscape(std::u32string_view text, std::size_t at) {
  if (kSystemDirSeparators.find('\\') == std::string_view::npos) {
    return true;  // a byte of a name, rare enough to be shown as one
  }
  auto octal = [&](std::size_t i) { return i < text.size() && text[i] >= '0' && text[i] <= '7'; };
  return octal(at + 1) && octal(at + 2) && octal(at + 3);
}

// The controls that reorder bidirectional text: a name holding one could
// make a line read otherwise than it is.
bool IsBidiControl(char32_t c) {
  return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
         (c >= 0x2066 && c <= 0x2069);
}

}  // namespace

std::string EscapeForTerminal(std::u32string_view text) {
  std::string out;
  for (std::size_t at = 0; at < text.size(); ++at) {
    char32_t c = text[at];
    if (c >= kKeptByteBase + 0x80 && c <= kKeptByteBase + 0xFF) {
      AppendOctalEscape(out, static_cast<unsigned char>(c - kKeptByteBase));
    } else if (c < 32 || c == 127 || (c == '\\' && BackslashNeedsEscape(text, at)) ||
               (c >= 0x80 && c <= 0x9F) || IsBidiControl(c)) {
      std::string bytes;
      AppendUtf8(bytes, c);
      for (char b : bytes) {
        AppendOctalEscape(out, static_cast<unsigned char>(b));
      }
    } else {
      AppendUtf8(out, c);
    }
  }
  return out;
}

std::string EscapeForTerminal(std::string_view utf8) { return EscapeForTerminal(DecodeUtf8(utf8)); }

}  // namespace morlent
