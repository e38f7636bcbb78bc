/*
 * Checks that each trim strips blanks from its own end only, giving each a fresh copy because both
 * edit the string in place.
 */
#include "front/text.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace morlent {
namespace {

TEST(Trims, RemoveOnlyBlanks) {
  struct Case {
    std::string_view in, trailing, leading;
  } cases[] = {
      {"  a b  ", "  a b", "a b  "},
      {"\ta\t", "\ta\t", "\ta\t"},  // tabs are not blanks
      {"   ", "", ""},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    // Two copies keep the results independent: trimming one string twice would turn "  a b  " into
    // "a b".
    std::string t(c.in), l(c.in);
    TrimTrailingSpaces(t);
    TrimLeadingSpaces(l);
    EXPECT_EQ(t, c.trailing) << "[" << c.in << "]";
    EXPECT_EQ(l, c.leading) << "[" << c.in << "]";
  }
}

}  // namespace
}  // namespace morlent
