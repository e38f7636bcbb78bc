#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iostream>
#include <sstream>
#include <string>

#include "platform/code_page.h"
#include "platform/system_win32.h"

namespace morlent {
namespace {

// What the system's own conversion gives for code (a byte, or lead byte *
// 256 + trail byte), strictly: no character where it reports none.
char16_t WindowsDecodes(int page, unsigned code, int length) {
  char bytes[2] = {static_cast<char>(length == 2 ? code >> 8 : code), static_cast<char>(code)};
  wchar_t wide[4];
  int n =
      MultiByteToWideChar(static_cast<UINT>(page), MB_ERR_INVALID_CHARS, bytes, length, wide, 4);
  return n == 1 ? static_cast<char16_t>(wide[0]) : kUndefinedCharacter;
}

// The code Windows writes character with, with no best fit and no default
// character; 0xFFFFFFFF when it has none.
std::uint32_t WindowsEncodes(int page, char16_t character) {
  wchar_t wide = character;
  char bytes[4];
  BOOL usedDefault = FALSE;
  int n = WideCharToMultiByte(static_cast<UINT>(page), WC_NO_BEST_FIT_CHARS, &wide, 1, bytes, 4,
                              nullptr, &usedDefault);
  if (n <= 0 || n > 2 || usedDefault) {
    return 0xFFFFFFFF;
  }
  auto byte = [&](int i) { return static_cast<unsigned char>(bytes[i]); };
  return n == 1 ? byte(0) : byte(0) * 256u + byte(1);
}

char16_t ProgramDecodes(const CodePageTable& page, unsigned code, int length) {
  if (length == 1) {
    return page.decode[code];
  }
  auto entry = std::lower_bound(page.doubles.begin(), page.doubles.end(), code,
                                [](const CodePageEntry& e, unsigned c) { return e.code < c; });
  return entry != page.doubles.end() && entry->code == code ? entry->character
                                                            : kUndefinedCharacter;
}

std::uint32_t ProgramEncodes(const CodePageTable& page, char16_t character) {
  auto entry = std::lower_bound(page.encode.begin(), page.encode.end(), character,
                                [](const CodePageEntry& e, char16_t c) { return e.character < c; });
  return entry != page.encode.end() && entry->character == character ? entry->code : 0xFFFFFFFF;
}

// Every byte and double-byte code of every page the program carries, and
// every character of the first plane, converted as Windows converts them
// (Wine's tables are made from the ones Microsoft publishes): read strictly,
// written with no best fit and no default character.
TEST(CodePages, EveryCodeAsWindowsMapsIt) {
  for (const CodePageTable& page : KnownCodePages()) {
    std::ostringstream differences;
    int count = 0;
    auto differ = [&](const char* what, unsigned code, std::uint32_t program,
                      std::uint32_t windows) {
      if (++count <= 8) {
        differences << " " << what << std::hex << code << ": " << program << " vs " << windows
                    << std::dec;
      }
    };
    CPINFO info{};
    if (!GetCPInfo(static_cast<UINT>(page.number), &info)) {
      // Wine has no table for 858 (850 with the euro sign), which Windows has.
      if (page.number == 858) {
        std::cout << "code page 858: Wine does not know it; not compared\n";
      } else {
        ADD_FAILURE() << "code page " << page.number << ": the system does not know it";
      }
      continue;
    }
    bool leads[256] = {};
    for (int i = 0; i + 1 < MAX_LEADBYTES && info.LeadByte[i] != 0; i += 2) {
      for (int b = info.LeadByte[i]; b <= info.LeadByte[i + 1]; ++b) {
        leads[b] = true;
      }
    }
    for (unsigned byte = 0; byte < 256; ++byte) {
      if (leads[byte] != IsLeadByte(page, static_cast<unsigned char>(byte))) {
        differ("lead ", byte, IsLeadByte(page, static_cast<unsigned char>(byte)), leads[byte]);
      }
      if (!leads[byte]) {
        char16_t program = ProgramDecodes(page, byte, 1);
        char16_t windows = WindowsDecodes(page.number, byte, 1);
        if (program != windows) {
          differ("byte ", byte, program, windows);
        }
        continue;
      }
      for (unsigned trail = 0; trail < 256; ++trail) {
        unsigned code = byte * 256 + trail;
        char16_t program = ProgramDecodes(page, code, 2);
        char16_t windows = WindowsDecodes(page.number, code, 2);
        if (program != windows) {
          differ("code ", code, program, windows);
        }
      }
    }
    for (unsigned c = 1; c < 0x10000; ++c) {
      if (c >= 0xD800 && c <= 0xDFFF) {
        continue;
      }
      std::uint32_t program = ProgramEncodes(page, static_cast<char16_t>(c));
      std::uint32_t windows = WindowsEncodes(page.number, static_cast<char16_t>(c));
      if (program != windows) {
        differ("char U+", c, program, windows);
      }
    }
    EXPECT_EQ(count, 0) << "code page " << page.number << ":" << differences.str();
  }
}

}  // namespace
}  // namespace morlent
