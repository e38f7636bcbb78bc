#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "index/char_set.h"
#include "platform/system_win32.h"

namespace morlent {
namespace {

TEST(EncodeForHeader, PagesOnlyTheSystemKnows) {
  // Through the system's own conversion; what the page lacks, or writes by
  // a best fit or a default character, matches nothing.
  CharSet utf8{.codePage = CP_UTF8};
  CharSet koi8{.codePage = 20866};  // KOI8-R
  EXPECT_EQ(EncodeForHeader("Caf\xc3\xa9", utf8), "Caf\xc3\xa9");
  EXPECT_EQ(EncodeForHeader("\xd0\x96", koi8), "\xf6");  // Zhe
  EXPECT_EQ(EncodeForHeader("\xc3\xa9", koi8), std::nullopt);
  EXPECT_EQ(EncodeForHeader("\xe2\x82\xac", CharSet{.codePage = 20127}), std::nullopt);  // US-ASCII
  EXPECT_EQ(DecodeHeaderText("\xf6", koi8), U"\u0416");
  // Bytes that are no text of the page are kept, each as a byte.
  EXPECT_EQ(DecodeHeaderText("A\xff", utf8), U"A\xdcff");
  // A byte the page reads as another letter is kept too: US-ASCII reads
  // 0xE9 as "i", and "Cafi" would name a label no header holds. The rest
  // of the text is read as the page reads it.
  EXPECT_EQ(DecodeHeaderText("Caf\xe9", CharSet{.codePage = 20127}), U"Caf\xdce9");
  EXPECT_EQ(DecodeHeaderText("\xf6\xff", koi8), U"\u0416\u042a");
}

TEST(ListedNameForHeader, ListedNamesInTheCodePage) {
  EXPECT_EQ(ListedNameForHeader("CUST.X\xc3\xa9Z", CharSet{.codePage = 850}), "CUST.X\x82Z");
  EXPECT_EQ(ListedNameForHeader("C.XG\xe2\x82\xac", CharSet{.codePage = 437}), std::nullopt);
}

}  // namespace
}  // namespace morlent
