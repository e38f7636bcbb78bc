#include "front/tail_words.h"

#include <gtest/gtest.h>

#include <string_view>

namespace morlent {
namespace {

TEST(GetParameter, Words) {
  struct Case {
    std::string_view tail;
    int n;
    std::string_view word;
  } cases[] = {
      {" CUST ascii \"By City\" out", 1, "CUST"},
      {" CUST ascii \"By City\" out", 3, "\"By"},  // quotes are word bytes
      {" CUST ascii \"By City\" out", 4, "City\""},
      {" CUST\tascii", 2, "ascii"},  // a tab separates like a blank
      {"\x01"
       "A\x1f"
       "B",
       2, "B"},                          // so does every control byte
      {" A \x80\xff B", 2, "\x80\xff"},  // bytes above 127 are word bytes
      {" !x y", 1, "!x"},                // every byte past the blank is one
      {" A B", 3, ""},                   // beyond the last word
      {"", 1, ""},
      {"   ", 1, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GetParameter(c.tail, c.n), c.word) << "tail [" << c.tail << "] n " << c.n;
  }
}

TEST(SkipParameters, LeavesTheSeparatorBeforeTheRest) {
  EXPECT_EQ(SkipParameters(" --explain T s \"L\" o", 1), " T s \"L\" o");
  EXPECT_EQ(SkipParameters("\t a\tb ", 2), " ");
  EXPECT_EQ(SkipParameters(" a", 3), "");
  EXPECT_EQ(SkipParameters(" a b", 0), " a b");
}

}  // namespace
}  // namespace morlent
