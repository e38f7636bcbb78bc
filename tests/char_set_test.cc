#include "index/char_set.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "fake_system.h"

namespace morlent {
namespace {

TEST(EncodeForHeader, TypedTextInEachCodePage) {
  struct Case {
    int page;
    std::string_view typed;                 // UTF-8, as a script holds it
    std::optional<std::string_view> bytes;  // as the header holds it; none: matches nothing
  } cases[] = {
      // Western European, DOS and Windows.
      {437, "Caf\u00e9", "Caf\x82"},
      {850, "Caf\u00e9", "Caf\x82"},
      {850, "A\u00a0B",
       "A\xff"
       "B"},  // the page's last byte, a byte of its own
      {1252, "Caf\u00e9", "Caf\xe9"},
      {437, "Stra\u00dfe",
       "Stra\xe1"
       "e"},
      {860, "S\u00e3o", "S\x84o"},
      {863, "\u00c9t\u00e9", "\x90t\x82"},
      // Nordic.
      {850, "S\u00f8k", "S\x9bk"},
      {865, "S\u00f8k", "S\x9bk"},
      {861, "\u00de\u00f3r", "\x8d\xa2r"},
      // Central European.
      {852, "\u0141\u00f3d\u017a",
       "\x9d\xa2"
       "d\xab"},
      {1250, "\u0141\u00f3d\u017a",
       "\xa3\xf3"
       "d\x9f"},
      // Cyrillic.
      {866, "\u0413\u043e\u0440\u043e\u0434", "\x83\xae\xe0\xae\xa4"},
      {855, "\u0413\u043e\u0440\u043e\u0434", "\xad\xd6\xe1\xd6\xa6"},
      {1251, "\u0413\u043e\u0440\u043e\u0434", "\xc3\xee\xf0\xee\xe4"},
      // Greek.
      {737, "\u0391\u03b8\u03ae\u03bd\u03b1", "\x80\x9f\xe3\xa4\x98"},
      {869, "\u0391\u03b8\u03ae\u03bd\u03b1", "\xa4\xe2\x9e\xe7\xd6"},
      {1253, "\u0391\u03b8\u03ae\u03bd\u03b1", "\xc1\xe8\xde\xed\xe1"},
      // Baltic, Turkish, Hebrew, Arabic, Thai.
      {775, "R\u012bga", "R\x8cga"},
      {1257, "R\u012bga", "R\xeega"},
      {857, "\u0130\u015f", "\x98\x9f"},
      {1254, "\u0130\u015f", "\xdd\xfe"},
      {862, "\u05e9\u05dc\u05d5\u05dd", "\x99\x8c\x85\x8d"},
      {1255, "\u05e9\u05dc\u05d5\u05dd", "\xf9\xec\xe5\xed"},
      {1256, "\u0633\u0644\u0627\u0645", "\xd3\xe1\xc7\xe3"},
      {874, "\u0e44\u0e17\u0e22", "\xe4\xb7\xc2"},
      // Japanese, Chinese and Korean: characters of one byte or two.
      {932, "\u9867\u5ba2\u30c7\u30fc\u30bf", "\x8c\xda\x8b\x71\x83\x66\x81\x5b\x83\x5e"},
      {932, "\uff71B",
       "\xb1"
       "B"},                        // a half-width katakana is one byte
      {932, "\u8868", "\x95\x5c"},  // a trail byte that is "\\" in ASCII
      {936, "\u5ba2\u6237", "\xbf\xcd\xbb\xa7"},
      {949, "\ud55c\uad6d", "\xc7\xd1\xb1\xb9"},
      {950, "\u53f0", "\xa5\x78"},
      {950, "\ud55c", std::nullopt},  // a Hangul syllable is no Big5 character
      // The euro sign: in 858 and 1252, not in 850 or 437.
      {858, "\u20ac", "\xd5"},
      {1252, "\u20ac", "\x80"},
      {850, "\u20ac", std::nullopt},
      // A character the page lacks makes the text match nothing, never a
      // header that holds "?" or a look-alike.
      {437, "CAF\u20ac", std::nullopt},
      {866, "Stra\u00dfe", std::nullopt},
      {1252, "\u0141\u00f3d\u017a", std::nullopt},
      // No normalisation: a letter made of a base and combining marks is
      // written as typed, the precomposed one only where the page has it.
      {1258, "Vi\u1ec7t", std::nullopt},
      {1258, "Vi\u00ea\u0323t", "Vi\xea\xf2t"},
      // Text that is not UTF-8 is no text of any page.
      {850, "Caf\xe9", std::nullopt},
      {850, "", ""},
      {864, "100%", "100%"},  // 864's 0x25 is the percent sign, as Windows reads it
  };
  for (const Case& c : cases) {
    std::optional<std::string> got = EncodeForHeader(c.typed, CharSet{.codePage = c.page});
    EXPECT_EQ(got.has_value(), c.bytes.has_value()) << c.page << " " << c.typed;
    if (got && c.bytes) {
      EXPECT_EQ(*got, *c.bytes) << c.page << " " << c.typed;
    }
  }
}

TEST(EncodeForHeader, BytesAsTypedAreKept) {
  EXPECT_EQ(EncodeForHeader("Caf\x82", kBytesAsTyped), "Caf\x82");
  EXPECT_EQ(EncodeForHeader("Caf\xc3\xa9", kBytesAsTyped), "Caf\xc3\xa9");
}

TEST(DecodeHeaderText, HeaderBytesReadInTheirPage) {
  EXPECT_EQ(DecodeHeaderText("CAF\x82", CharSet{.codePage = 850}), U"CAF\u00e9");
  EXPECT_EQ(DecodeHeaderText("\x80", CharSet{.codePage = 1252}), U"\u20ac");
  // A byte the page leaves undefined is kept, to be shown as a byte; one
  // Windows reads as a C1 control is that control.
  EXPECT_EQ(DecodeHeaderText("A\xaa", CharSet{.codePage = 1253}), U"A\xdcaa");
  EXPECT_EQ(DecodeHeaderText("A\x81", CharSet{.codePage = 1252}), U"A\x81");
  EXPECT_EQ(DecodeHeaderText("CAF\xc3\xa9", kBytesAsTyped), U"CAF\u00e9");
  EXPECT_EQ(DecodeHeaderText("CAF\x82", kBytesAsTyped), U"CAF\xdc82");
  // Two bytes to a character where the first is a lead byte; a lead byte at
  // the end, or before a byte that makes no character with it, is kept.
  EXPECT_EQ(DecodeHeaderText("\x8c\xda\x8b\x71"
                             "A",
                             CharSet{.codePage = 932}),
            U"\u9867\u5ba2A");
  EXPECT_EQ(DecodeHeaderText("A\x8c", CharSet{.codePage = 932}), U"A\xdc8c");
  // A code the page leaves undefined between two it defines (81AD, after
  // 81AC and before 81B8) is no character, never its neighbour's.
  EXPECT_EQ(DecodeHeaderText("\x81\xad", CharSet{.codePage = 932}), U"\xdc81\uff6d");
  // A text that ends with a lead byte ends there, whatever byte follows it
  // in the block.
  EXPECT_EQ(DecodeHeaderText(std::string_view("A\x8c\xda", 2), CharSet{.codePage = 932}),
            U"A\xdc8c");
  EXPECT_EQ(DecodeHeaderText("\xa5\x78", CharSet{.codePage = 950}), U"\u53f0");
  // A page neither the program nor the system knows: ASCII is read, every
  // byte beyond it kept.
  EXPECT_EQ(DecodeHeaderText("A\x7f\x80\xff", CharSet{.codePage = 12345}), U"A\x7f\xdc80\xdcff");
}

// What the system tells of each page it might name: 4 bytes a character
// also for pages whose facts must never be asked (the program's own, and
// the bytes as typed), so that asking them shows as a refusal; the EBCDIC
// pages keep no ASCII; 12345 is a page the system cannot describe.
SystemPageFacts FactsOf(int codePage) {
  switch (codePage) {
    case 54936:  // GB 18030
    case 932:    // carried by the program
    case 0:      // the bytes as typed
      return {.maxBytes = 4, .keepsAscii = true};
    case 1361:  // Johab
      return {.maxBytes = 2, .keepsAscii = true};
    case 20932:  // EUC-JP
      return {.maxBytes = 3, .keepsAscii = true};
    case 37:  // EBCDIC
    case 500:
    case 1026:
      return {.maxBytes = 1, .keepsAscii = false};
    case 12345:
      return {};
    default:
      return {.maxBytes = 1, .keepsAscii = true};
  }
}

TEST(ChooseDefaultCharSet, ThePageTheHeadersWereWrittenIn) {
  struct Case {
    const char* fault;  // what a wrong choice would show
    int system, oem;
    int page, setAside;
    bool found, longCharacters;
  } cases[] = {
      {"the console's page not taken", 850, 437, 850, 0, true, false},
      {"the bytes as typed refused (Linux)", 0, 0, 0, 0, true, false},
      {"a double-byte page of the program's refused", 932, 437, 932, 0, true, false},
      {"a double-byte page only the system knows refused", 1361, 437, 1361, 0, true, false},
      {"UTF-8 taken for the headers' page", 65001, 437, 437, 65001, true, false},
      {"UTF-16 taken for the headers' page", 1200, 850, 850, 1200, true, false},
      {"UTF-16 big-endian taken for the headers' page", 1201, 850, 850, 1201, true, false},
      {"UTF-7 taken for the headers' page", 65000, 850, 850, 65000, true, false},
      {"no DOS page at all compared in", 65001, 65001, 65001, 65001, false, false},
      {"characters of four bytes compared byte by byte", 54936, 437, 54936, 0, false, true},
      {"characters of three bytes compared byte by byte", 20932, 437, 20932, 0, false, true},
      {"an OEM page of four-byte characters compared", 65001, 54936, 54936, 65001, false, true},
      // A console may take a page whose ASCII range is not ASCII: the
      // extension .XG1 and the sort order would be compared in it.
      {"an EBCDIC console page taken", 37, 437, 437, 37, true, false},
      {"an EBCDIC console page taken", 1026, 850, 850, 1026, true, false},
      {"a page the system cannot describe taken", 12345, 437, 437, 12345, true, false},
      {"an EBCDIC OEM page taken", 37, 500, 500, 37, false, false},
      {"an ASCII page only the system knows refused", 20127, 437, 20127, 0, true, false},
  };
  for (const Case& c : cases) {
    DefaultChoice choice = ChooseDefaultCharSet(c.system, c.oem, FactsOf);
    EXPECT_EQ(choice.set.codePage, c.page) << c.fault;
    EXPECT_EQ(choice.setAside, c.setAside) << c.fault;
    EXPECT_EQ(choice.found, c.found) << c.fault;
    EXPECT_EQ(choice.longCharacters, c.longCharacters) << c.fault;
  }
}

// Header text read through a page only the system knows counts only where
// the system writes it back as the same bytes: a byte a page reads by a
// best fit as another letter is shown as the byte, never as the letter.
TEST(DecodeHeaderText, APageOnlyTheSystemKnowsByWhatItWritesBack) {
  testing::FakeSystem fake;
  for (int page : {28591, 1361}) {
    fake.pageShapes[page] = SystemPageShape{.maxBytes = page == 1361 ? 2 : 1};
    fake.pageLetters[page] = {{0xE9, U'\u00e9'}, {0xE8, U'i'}};  // 0xE8: a best fit
  }
  CharSet latin{.codePage = 28591};
  EXPECT_EQ(DecodeHeaderText("Caf\xe9", latin), U"Caf\u00e9");
  EXPECT_EQ(DecodeHeaderText("Caf\xe8", latin), U"Caf\xdce8");      // never "Cafi"
  EXPECT_EQ(DecodeHeaderText("\xe9\x80", latin), U"\u00e9\xdc80");  // the letters it has
  // In a page of two bytes a byte alone is no character: all kept.
  EXPECT_EQ(DecodeHeaderText("\xe9\x80", CharSet{.codePage = 1361}), U"\xdce9\xdc80");
}

// A page only the system knows has lead bytes only where the system says
// it writes characters of two bytes.
TEST(LeadBytesOf, APageOnlyTheSystemKnows) {
  testing::FakeSystem fake;
  SystemPageShape johab{.maxBytes = 2};
  johab.leadBytes[0x84] = 1;
  fake.pageShapes[1361] = johab;
  fake.pageShapes[20127] = SystemPageShape{.maxBytes = 1};  // US-ASCII
  std::array<std::uint8_t, 256> held{};
  const std::uint8_t* leads = LeadBytesOf(CharSet{.codePage = 1361}, held);
  ASSERT_NE(leads, nullptr);
  EXPECT_EQ(leads[0x84], 1);
  EXPECT_EQ(leads[0x83], 0);
  EXPECT_EQ(LeadBytesOf(CharSet{.codePage = 20127}, held), nullptr);
  EXPECT_EQ(LeadBytesOf(kBytesAsTyped, held), nullptr);
}

}  // namespace
}  // namespace morlent
