#include "platform/command_tail.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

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
      {" A B", 3, ""},                   // beyond the last word
      {"", 1, ""},
      {"   ", 1, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GetParameter(c.tail, c.n), c.word) << "tail [" << c.tail << "] n " << c.n;
  }
}

TEST(TailAfterProgramName, RawTail) {
  struct Case {
    std::string_view line, tail;
  } cases[] = {
      // What cmd.exe hands over, leading blank and inner tabs kept.
      {"morlent CUST ascii \"By City\" out", " CUST ascii \"By City\" out"},
      {"morlent\tCUST\t\"L\"  o", "\tCUST\t\"L\"  o"},
      // A quoted name ends at its closing quote, blanks inside it included.
      {"\"C:\\Program Files\\morlent.exe\" T s \"L\" o", " T s \"L\" o"},
      {"\"morlent\"T s \"L\" o", "T s \"L\" o"},
      {"morlent", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TailAfterProgramName(c.line), c.tail) << c.line;
  }
}

TEST(SkipParameters, LeavesTheSeparatorBeforeTheRest) {
  EXPECT_EQ(SkipParameters(" --explain T s \"L\" o", 1), " T s \"L\" o");
  EXPECT_EQ(SkipParameters("\t a\tb ", 2), " ");
  EXPECT_EQ(SkipParameters(" a", 3), "");
  EXPECT_EQ(SkipParameters(" a b", 0), " a b");
}

TEST(SplitCommandLine, WindowsArgumentRules) {
  using Args = std::vector<std::string>;
  struct Case {
    std::string_view line;
    Args args;
  } cases[] = {
      {"prog \"abc\" d e", {"abc", "d", "e"}},
      {"prog a\\\\\\b d\"e f\"g h", {"a\\\\\\b", "de fg", "h"}},  // lone backslashes stay
      {"prog a\\\\\\\"b c d", {"a\\\"b", "c", "d"}},              // 2n + 1: a literal quote
      {"prog a\\\\\\\\\"b c\" d e", {"a\\\\b c", "d", "e"}},      // 2n: the quote opens
      {"prog \"a\"\"b\"", {"a\"b"}},  // a third quote in a run is a literal one
      {"prog \"\"", {""}},            // an empty argument
      {"prog \t \t", {}},
      {"\"C:\\Program Files\\m.exe\" --help", {"--help"}},  // the name as the tail takes it
      {"prog\tT\ts", {"T", "s"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SplitCommandLine(c.line), c.args) << c.line;
  }
}

}  // namespace
}  // namespace morlent
