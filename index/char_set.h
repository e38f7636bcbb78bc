// The character set that index files' header text is compared in: a code
// page the program knows by its own tables (code_page.h, which holds the
// tables and knows nothing of a lookup), one that only the system knows
// (on Windows), or, on Linux by default, the bytes as typed. Typed text (the
// sort order, the label) is written in it before it is compared with header
// bytes; on Windows listed names are judged in it and the answer is written
// in it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace morlent {

struct CharSet {
  int codePage = 0;  // 0: the bytes as typed, with no conversion
  bool operator==(const CharSet&) const = default;
};

inline constexpr CharSet kBytesAsTyped{};

// Whether no DOS program wrote text in codePage: Windows' UTF-16, UTF-7
// and UTF-8 pages (1200, 1201, 65000, 65001).
bool IsUnicodePage(int codePage);

// The code page a lookup compares in when none is named.
struct DefaultChoice {
  CharSet set;                  // the one taken
  int setAside = 0;             // the console's page, when it was no DOS page
  bool found = true;            // false: no page to compare in (see below)
  bool longCharacters = false;  // none, as set writes characters of over two bytes
};

// When no code page is named: the bytes as typed on Linux; on Windows the
// console's input code page (what chcp set, the one cmd read the batch file
// in) when the run has a console, else the OEM code page; a console page no
// DOS program wrote text in is set aside for the OEM page, the one the
// headers were written in: 65001 (common since Windows 10) and the other
// Unicode pages, and a page whose bytes 32 to 126 are not ASCII (EBCDIC,
// which a console may take) or that the system cannot describe, since the
// extensions and the sort order would be compared in letters the headers
// do not hold. None is found when the OEM page is no DOS page either, or
// when the page taken writes characters of more than two bytes (54936),
// which no byte-wise comparison can take.
DefaultChoice DefaultCharSet();

// What the system tells of one of its pages that the program does not
// carry: the most bytes a character takes (0: the system cannot describe
// the page), and whether its bytes 32 to 126 are the ASCII characters.
struct SystemPageFacts {
  int maxBytes = 0;
  bool keepsAscii = false;
};

// The choice itself, from what the system says: its page (the console's,
// else the OEM one), the OEM page, and the facts of a page, asked only for
// one the program does not carry.
DefaultChoice ChooseDefaultCharSet(int systemPage, int oemPage,
                                   SystemPageFacts (*factsOf)(int codePage));

// typed, UTF-8 (or any bytes, for kBytesAsTyped), written in set; none when
// set lacks one of its characters, so that it can match nothing. No best
// fit and no replacement character ever stand in for one.
std::optional<std::string> EncodeForHeader(std::string_view typed, CharSet set);

// A listed name as set has it. On Linux names stay the bytes on disk; on
// Windows the name is written in set, and is none when set lacks one of its
// characters.
std::optional<std::string> ListedNameForHeader(std::string_view listed, CharSet set);

// The lead bytes of set when it writes characters of two bytes (256 flags),
// else null: the program's own for a page it carries, else the system's,
// kept in held, which must outlive their use.
const std::uint8_t* LeadBytesOf(CharSet set, std::array<std::uint8_t, 256>& held);

// Header bytes read in set, to be shown; bytes it defines no character for
// are kept (see kKeptByteBase).
std::u32string DecodeHeaderText(std::string_view bytes, CharSet set);

}  // namespace morlent
