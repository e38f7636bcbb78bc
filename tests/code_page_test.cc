/*
 * Checks the character primitives against literal bytes: ASCII upper-casing, writing and reading
 * UTF-8, and the list of code pages. The UTF-8 cases sit on the limits where a sequence grows by a
 * byte. The reader takes a position that it moves past a character it accepts and leaves alone on
 * a refusal, so each read starts from a reset position.
 */
#include "platform/code_page.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace morlent {
namespace {

TEST(UpperCaseAscii, ChangesOnlyAsciiLetters) {
  // The signs `, {, @ and [ are the direct neighbours of a, z, A and Z, so a range one too wide
  // changes them.
  std::string text = "az AZ 09 {`@[ \xe9\xc9\xff";
  UpperCaseAscii(text);
  EXPECT_EQ(text, "AZ AZ 09 {`@[ \xe9\xc9\xff");
  // The same rule for a character of a name.
  std::u32string name = U"az AZ {`@[ \u00e9\U0001D41A";
  for (char32_t& c : name) {
    c = UpperCaseAscii(c);
  }
  EXPECT_EQ(name, U"AZ AZ {`@[ \u00e9\U0001D41A");
}

TEST(AppendUtf8, EveryLengthOfSequence) {
  std::string text;
  // U+07FF and U+0800, then U+FFFF and U+10000, straddle the steps to three and four bytes.
  for (char32_t c : {U'A', U'\u00e9', U'\u07ff', U'\u0800', U'\u20ac', U'\uffff', U'\U00010000',
                     U'\U0001F600', U'\U0010FFFF'}) {
    AppendUtf8(text, c);
  }
  EXPECT_EQ(text,
            "A\xc3\xa9\xdf\xbf\xe0\xa0\x80\xe2\x82\xac\xef\xbf\xbf\xf0\x90\x80\x80"
            "\xf0\x9f\x98\x80\xf4\x8f\xbf\xbf");
}

TEST(NextUtf8, RejectsWhatIsNoUtf8) {
  // Among these, C0 AF is an overlong slash, ED A0 80 the surrogate U+D800, and F4 90 80 80 would
  // be U+110000.
  for (std::string_view bad : std::initializer_list<std::string_view>{
           "\x80", "\xc3", "\xc0\xaf", "\xe0\x80\xaf", "\xed\xa0\x80", "\xf4\x90\x80\x80",
           "\xf8\x88\x80\x80\x80", "\xc3\x28", "\xed\xbf\xbf",  // the last surrogate
           std::string_view("\xc3\xa9", 1)}) {  // cut short: what follows is not its text
    std::size_t at = 0;
    EXPECT_FALSE(NextUtf8(bad, at).has_value()) << testing::PrintToString(bad);
    EXPECT_EQ(at, 0U);
  }
  std::size_t at = 0;
  EXPECT_EQ(NextUtf8("\xf0\x9f\x98\x80", at), U'\U0001F600');
  EXPECT_EQ(at, 4U);
  // Each length's shortest form: its first character is valid, the one
  // below it (written one byte too long) is not.
  struct Bound {
    std::string_view first, longBelow;
    // For example, C1 BF carries 1 * 64 + 63 = U+007F, which fits one byte.
    char32_t character;
  } bounds[] = {{"\xc2\x80", "\xc1\xbf", U'\u0080'},
                {"\xe0\xa0\x80", "\xe0\x9f\xbf", U'\u0800'},
                {"\xf0\x90\x80\x80", "\xf0\x8f\xbf\xbf", U'\U00010000'}};
  for (const Bound& b : bounds) {
    at = 0;
    EXPECT_EQ(NextUtf8(b.first, at), b.character) << testing::PrintToString(b.first);
    EXPECT_EQ(at, b.first.size());
    at = 0;
    EXPECT_FALSE(NextUtf8(b.longBelow, at).has_value()) << testing::PrintToString(b.longBelow);
  }
  at = 0;
  EXPECT_EQ(NextUtf8("\xf0\x9f\x98\x80", at), U'\U0001F600');
  EXPECT_EQ(at, 4U);
  at = 0;
  EXPECT_EQ(NextUtf8("\xf4\x8f\xbf\xbf", at), U'\U0010FFFF');  // the last, led by F4
  EXPECT_EQ(at, 4U);
}

TEST(KnownCodePages, TheListNamedToUsers) {
  EXPECT_EQ(KnownCodePageList(),
            "437, 737, 775, 850, 852, 855, 857, 858, 860, 861, 862, 863, 864, 865, 866, 869, "
            "874, 932, 936, 949, 950, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258");
  // UTF-8's number has no table, so the lookup gives null.
  EXPECT_EQ(FindCodePage(65001), nullptr);
}

}  // namespace
}  // namespace morlent
