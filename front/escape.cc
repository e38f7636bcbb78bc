#include "front/escape.h"

#include "platform/code_page.h"
#include "platform/system.h"

namespace morlent {

namespace {

// A character a reader would take for part of an escape, or for the end
// of a quoted text: on Linux the backslash (a name may hold one; the
// double quote is written \" there); on Windows "<" and ">", which no name
// holds but a label may, and the double quote, since a folder's path ends
// with a backslash right before its closing quote.
bool ReadsAsSyntax(char32_t c) {
  if (kSystemByteEscape == ByteEscape::AngleHex) {
    return c == '"' || c == '<' || c == '>';
  }
  return c == '\\';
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
  for (char32_t c : text) {
    if (c >= kKeptByteBase + 0x80 && c <= kKeptByteBase + 0xFF) {
      AppendByteEscape(out, static_cast<unsigned char>(c - kKeptByteBase));
    } else if (c == '"' && kSystemByteEscape == ByteEscape::Octal) {
      out += "\\\"";  // every other backslash is written \134
    } else if (c < 32 || c == 127 || ReadsAsSyntax(c) || (c >= 0x80 && c <= 0x9F) ||
               IsBidiControl(c)) {
      std::string bytes;
      AppendUtf8(bytes, c);
      for (char b : bytes) {
        AppendByteEscape(out, static_cast<unsigned char>(b));
      }
    } else {
      AppendUtf8(out, c);
    }
  }
  return out;
}

std::string EscapeForTerminal(std::string_view utf8) { return EscapeForTerminal(DecodeUtf8(utf8)); }

}  // namespace morlent
