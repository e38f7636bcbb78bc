#include "platform/command_tail.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace morlent {
namespace {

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
      {"\"\" T s \"L\" o", " T s \"L\" o"},  // a caller that names no program
      {"morlent", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TailAfterProgramName(c.line), c.tail) << c.line;
  }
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
      {"prog \"a\"\"b\"", {"a\"b"}},     // a third quote in a run is a literal one
      {"prog \"\"\"a b", {"\"a", "b"}},  // and leaves the quoted part
      {"prog \"\"", {""}},               // an empty argument
      {"prog \t \t", {}},
      {"\"C:\\Program Files\\m.exe\" --help", {"--help"}},  // the name as the tail takes it
      {"prog\tT\ts", {"T", "s"}},
      {"prog a\\ b", {"a\\", "b"}},  // a backslash before a blank: the blank still separates
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SplitCommandLine(c.line), c.args) << c.line;
  }
}

}  // namespace
}  // namespace morlent
