#include "front/escape.h"

#include "platform/code_page.h"

namespace morlent {

namespace {

void AppendOctal(std::string& out, unsigned char byte) {
  out += '\\';
  out += static_cast<char>('0' + (byte >> 6));
  out += static_cast<char>('0' + ((byte >> 3) & 7));
  out += static_cast<char>('0' + (byte & 7));
}

}  // namespace

std::string EscapeForTerminal(std::u32string_view text) {
  std::string out;
  for (char32_t c : text) {
    if (c >= kKeptByteBase + 0x80 && c <= kKeptByteBase + 0xFF) {
      AppendOctal(out, static_cast<unsigned char>(c - kKeptByteBase));
    } else if (c < 32 || c == 127 || c == '\\' || (c >= 0x80 && c <= 0x9F)) {
      std::string bytes;
      AppendUtf8(bytes, c);
      for (char b : bytes) {
        AppendOctal(out, static_cast<unsigned char>(b));
      }
    } else {
      AppendUtf8(out, c);
    }
  }
  return out;
}

std::string EscapeForTerminal(std::string_view utf8) { return EscapeForTerminal(DecodeUtf8(utf8)); }

}  // namespace morlent
