#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/char_set.h"
#include "platform/win32_call.h"

namespace morlent {
namespace {

TEST(DefaultCharSet, ConsoleElseOem) {
  UINT console = GetConsoleCP();
  EXPECT_EQ(DefaultCharSet().codePage, static_cast<int>(console != 0 ? console : GetOEMCP()));
}

TEST(EncodeForHeader, PagesOnlyTheSystemKnows) {
  // Through the system's own conversion; what the page lacks, or writes by
  // a best fit or a default character, matches nothing.
  CharSet utf8{.codePage = CP_UTF8};
  CharSet japanese{.codePage = 932};
  EXPECT_EQ(EncodeForHeader("Caf\xc3\xa9", utf8), "Caf\xc3\xa9");
  EXPECT_EQ(EncodeForHeader("\xe6\x9d\xb1", japanese), "\x93\x8c");  // a kanji, two bytes
  EXPECT_EQ(EncodeForHeader("\xc3\xa9", japanese), std::nullopt);
  EXPECT_EQ(EncodeForHeader("\xe2\x82\xac", CharSet{.codePage = 20127}), std::nullopt);  // US-ASCII
  EXPECT_EQ(DecodeHeaderText("\x93\x8c", japanese), U"\u6771");
}

TEST(ListedNameForHeader, ListedNamesInTheCodePage) {
  EXPECT_EQ(ListedNameForHeader("CUST.X\xc3\xa9Z", CharSet{.codePage = 850}), "CUST.X\x82Z");
  EXPECT_EQ(ListedNameForHeader("C.XG\xe2\x82\xac", CharSet{.codePage = 437}), std::nullopt);
}

}  // namespace
}  // namespace morlent
