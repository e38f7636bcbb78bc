/*
 * Converts text between UTF-8, code points and the bytes of a code page. Encoding reads one code
 * point at a time and looks up its bytes; a single character the page cannot write, or a malformed
 * sequence, leaves no result at all. Decoding from a table or from UTF-8 goes the other way and
 * does not fail: a byte that makes no character is kept as kKeptByteBase plus its value. The
 * program's own tables are tried before the system's pages.
 */
#include "platform/code_page.h"

#include <algorithm>

#include "platform/calls.h"

namespace morlent {

const CodePageTable* FindCodePage(int number) {
  for (const CodePageTable& page : KnownCodePages()) {
    if (page.number == number) {
      return &page;
    }
  }
  return nullptr;
}

std::string KnownCodePageList() {
  std::string list;
  for (const CodePageTable& page : KnownCodePages()) {
    if (!list.empty()) {
      list += ", ";
    }
    list += std::to_string(page.number);
  }
  return list;
}

namespace {

// The one decoder of both: UTF-8 proper, or WTF-8, which also holds a
// surrogate without its partner.
std::optional<char32_t> NextCodePoint(std::string_view utf8, std::size_t& at, bool surrogates) {
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(utf8[i]); };
  unsigned char lead = byte(at);
  if (lead < 0x80) {
    ++at;
    return lead;
  }
  // A continuation byte (0x80 to 0xBF) cannot lead and gets 0; leads above 0xF4 would pass
  // 0x10FFFF. The length test keeps the loop below inside the text.
  std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
  if (length == 0 || lead > 0xF4 || at + length > utf8.size()) {
    return std::nullopt;
  }
  // The mask keeps the lead's payload bits, and each further byte adds six: E2 82 AC gives 0x2,
  // 0x82, then 0x20AC.
  char32_t character = lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) {
      return std::nullopt;
    }
    character = (character << 6) | (byte(at + i) & 0x3F);
  }
  // The smallest character for each length, so that an overlong form is refused: C0 AF would give
  // 0x2F, below 0x80.
  constexpr char32_t kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (character < kShortest[length] || character > 0x10FFFF ||
      (!surrogates && character >= 0xD800 && character <= 0xDFFF)) {
    return std::nullopt;
  }
  // Moved only on success: after a failure callers still find the offending byte at this position.
  at += length;
  return character;
}

}  // namespace

std::optional<char32_t> NextUtf8(std::string_view utf8, std::size_t& at) {
  return NextCodePoint(utf8, at, false);
}

std::optional<char32_t> NextWtf8(std::string_view wtf8, std::size_t& at) {
  return NextCodePoint(wtf8, at, true);
}

// Byte 0xE9 becomes <E9> in the hex form, otherwise a backslash and always three octal digits,
// 351.
void AppendByteEscape(std::string& out, unsigned char byte) {
  if (kSystemByteEscape == ByteEscape::AngleHex) {
    constexpr std::string_view kHexDigits = "0123456789ABCDEF";
    out += '<';
    out += kHexDigits[byte >> 4];
    out += kHexDigits[byte & 15];
    out += '>';
    return;
  }
  out += '\\';
  out += static_cast<char>('0' + (byte >> 6));
  out += static_cast<char>('0' + ((byte >> 3) & 7));
  out += static_cast<char>('0' + (byte & 7));
}

// Surrogates are not refused: one comes out as three bytes, which NextWtf8 reads back and NextUtf8
// rejects.
void AppendUtf8(std::string& out, char32_t character) {
  auto put = [&](char32_t bits) { out += static_cast<char>(bits); };
  if (character < 0x80) {
    put(character);
  } else if (character < 0x800) {
    put(0xC0 | (character >> 6));
    put(0x80 | (character & 0x3F));
  } else if (character < 0x10000) {
    put(0xE0 | (character >> 12));
    put(0x80 | ((character >> 6) & 0x3F));
    put(0x80 | (character & 0x3F));
  } else {
    put(0xF0 | (character >> 18));
    put(0x80 | ((character >> 12) & 0x3F));
    put(0x80 | ((character >> 6) & 0x3F));
    put(0x80 | (character & 0x3F));
  }
}

std::optional<std::string> EncodeInCodePage(std::string_view utf8, const CodePageTable& page) {
  std::string bytes;
  bytes.reserve(utf8.size());
  for (std::size_t at = 0; at < utf8.size();) {
    std::optional<char32_t> character = NextUtf8(utf8, at);
    if (!character) {
      return std::nullopt;
    }
    // Most text is ASCII, which nearly every page writes as itself.
    if (*character < 0x80 && page.decode[*character] == *character) {
      bytes += static_cast<char>(*character);
      continue;
    }
    // The search relies on page.encode being sorted by character.
    auto entry = std::lower_bound(
        page.encode.begin(), page.encode.end(), *character,
        [](const CodePageEntry& e, char32_t c) { return static_cast<char32_t>(e.character) < c; });
    if (entry == page.encode.end() || entry->character != *character) {
      return std::nullopt;
    }
    // A double-byte code goes out lead byte first, the order in which DecodeFromCodePage joins the
    // pair.
    if (entry->code > 0xFF) {
      bytes += static_cast<char>(entry->code >> 8);
    }
    bytes += static_cast<char>(entry->code & 0xFF);
  }
  return bytes;
}

std::optional<std::string> EncodeText(std::string_view utf8, int codePage) {
  const CodePageTable* page = FindCodePage(codePage);
  return page != nullptr ? EncodeInCodePage(utf8, *page) : platform::Encode(utf8, codePage);
}

std::u32string DecodeFromCodePage(std::string_view bytes, const CodePageTable& page) {
  std::u32string text;
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    auto byte = static_cast<unsigned char>(bytes[at]);
    // A lead byte that ends the text, or whose pair is not in the table, is decoded alone below,
    // and the byte after it is then read afresh.
    if (IsLeadByte(page, byte) && at + 1 < bytes.size()) {
      auto code = static_cast<std::uint16_t>(byte << 8 | static_cast<unsigned char>(bytes[at + 1]));
      // Unlike page.encode, page.doubles must be sorted by code.
      auto entry =
          std::lower_bound(page.doubles.begin(), page.doubles.end(), code,
                           [](const CodePageEntry& e, std::uint16_t c) { return e.code < c; });
      if (entry != page.doubles.end() && entry->code == code) {
        text += static_cast<char32_t>(entry->character);
        ++at;
        continue;
      }
    }
    char16_t character = page.decode[byte];
    text += character == kUndefinedCharacter ? static_cast<char32_t>(kKeptByteBase + byte)
                                             : static_cast<char32_t>(character);
  }
  return text;
}

std::u32string DecodeUtf8(std::string_view utf8) {
  std::u32string text;
  for (std::size_t at = 0; at < utf8.size();) {
    std::optional<char32_t> character = NextUtf8(utf8, at);
    if (character) {
      text += *character;
    } else {
      // Steps over one byte only, so reading resumes at the next: E2 82 41 gives two kept bytes,
      // then "A".
      text += static_cast<char32_t>(kKeptByteBase + static_cast<unsigned char>(utf8[at++]));
    }
  }
  return text;
}

}  // namespace morlent
