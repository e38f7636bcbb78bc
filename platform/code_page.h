// Text as every system handles it alike: the one case rule of the tool, the
// code pages that index files were written in, DOS OEM and Windows ANSI, by
// tables of the program's own (made at build time from Python's codecs,
// mended to convert as Windows does, so that every system reads a header as
// Windows wrote it), and UTF-8 text to and from them.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace morlent {

// ASCII upper-casing, the one case rule of the tool: only "a" to "z" change;
// every other byte, those above 127 included, stays as it is.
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

// The number Windows gives UTF-8 among its code pages.
inline constexpr int kUtf8CodePage = 65001;

// A byte the page defines no character for.
inline constexpr char16_t kUndefinedCharacter = 0xFFFF;

// A character and the code the page writes it with: a byte, or a lead byte
// times 256 plus a trail byte.
struct CodePageEntry {
  char16_t character;
  std::uint16_t code;
};

struct CodePageTable {
  int number;
  const char16_t* decode;                  // 256 characters, by byte (none for a lead byte)
  std::span<const CodePageEntry> encode;   // the characters it can write, in order
  std::span<const CodePageEntry> doubles;  // the double-byte characters, by code
  const std::uint8_t* leadBytes;           // 256 flags; null in a page of single bytes
};

// Whether byte begins a character of two bytes in page.
inline bool IsLeadByte(const CodePageTable& page, unsigned char byte) {
  return page.leadBytes != nullptr && page.leadBytes[byte] != 0;
}

// Every page the program knows, in the order of their numbers.
std::span<const CodePageTable> KnownCodePages();

// The page numbered number, or none.
const CodePageTable* FindCodePage(int number);

// The known pages' numbers, separated by ", ", for a message.
std::string KnownCodePageList();

// utf8 written in page; none when it is not UTF-8 or holds a character the
// page lacks, so that it can match no header bytes at all.
std::optional<std::string> EncodeInCodePage(std::string_view utf8, const CodePageTable& page);

// utf8 written in the page numbered codePage: by the program's own table
// when it carries one, else by the system (System::encode).
std::optional<std::string> EncodeText(std::string_view utf8, int codePage);

// A byte that no character stands for in decoded text is kept as U+DC00
// plus the byte, a lone surrogate that no text holds, so that it can be
// shown as the byte it is.
inline constexpr char32_t kKeptByteBase = 0xDC00;

// bytes read in page; a byte the page leaves undefined is kept.
std::u32string DecodeFromCodePage(std::string_view bytes, const CodePageTable& page);

// utf8 read as UTF-8; every byte of an invalid sequence is kept.
std::u32string DecodeUtf8(std::string_view utf8);

// The next character of utf8 from at, which moves past it; none, with at
// unmoved, where utf8 holds no valid UTF-8 sequence (an overlong form, a
// surrogate, a stray or missing continuation byte).
std::optional<char32_t> NextUtf8(std::string_view utf8, std::size_t& at);

// The same for WTF-8, where a surrogate without its partner is a character
// too (as Windows names may hold one).
std::optional<char32_t> NextWtf8(std::string_view wtf8, std::size_t& at);

// byte written in the system's escape form (kSystemByteEscape): how text
// shown to people keeps a byte that must not reach a terminal as itself.
void AppendByteEscape(std::string& out, unsigned char byte);

void AppendUtf8(std::string& out, char32_t character);

}  // namespace morlent
