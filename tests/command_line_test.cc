#include "front/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "front/escape.h"
#include "front/text.h"
#include "platform/ascii.h"

namespace morlent {
namespace {

TEST(Text, UpperCaseAsciiChangesOnlyAsciiLetters) {
  std::string text = "az AZ 09 {`@[ \xe9\xc9\xff";
  UpperCaseAscii(text);
  EXPECT_EQ(text, "AZ AZ 09 {`@[ \xe9\xc9\xff");
}

TEST(Text, TrimsRemoveOnlyBlanks) {
  struct Case {
    std::string_view in, trailing, leading;
  } cases[] = {
      {"  a b  ", "  a b", "a b  "},
      {"\ta\t", "\ta\t", "\ta\t"},  // tabs are not blanks
      {"   ", "", ""},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    std::string t(c.in), l(c.in);
    TrimTrailingSpaces(t);
    TrimLeadingSpaces(l);
    EXPECT_EQ(t, c.trailing) << "[" << c.in << "]";
    EXPECT_EQ(l, c.leading) << "[" << c.in << "]";
  }
}

TEST(ParseCommandTail, Fields) {
  struct Case {
    std::string_view tail;
    LookupArgs want;
  } cases[] = {
      {" C:\\DATA\\CUST.db ascii \"By City\" RESULT.TXT",
       {"C:\\DATA\\", "CUST", "ASCII", "BY CITY", "RESULT.TXT"}},
      {" /data/CUST.db ascii \"By City\" out.txt",
       {"/data/", "CUST", "ASCII", "BY CITY", "out.txt"}},
      {" CUST.DB s \"L\" o", {"", "CUST", "S", "L", "o"}},  // ".db" in any case
      {" cust.Db s \"L\" o", {"", "cust", "S", "L", "o"}},
      {" x.db.bak s \"L\" o", {"", "x.db.bak", "S", "L", "o"}},  // only a final ".db"
      {" data.dbs/cust s \"L\" o", {"data.dbs/", "cust", "S", "L", "o"}},
      {" c:\\my.dbs\\cust s \"L\" o", {"c:\\my.dbs\\", "cust", "S", "L", "o"}},
      {" a\\b/c\\T s \"L\" o", {"a\\b/c\\", "T", "S", "L", "o"}},  // both separators
      {" T s \"L\" o", {"", "T", "S", "L", "o"}},
      {" T s \" By City \" o", {"", "T", "S", " BY CITY ", "o"}},  // inner blanks kept
      {" T s \"L\"   ", {"", "T", "S", "L", ""}},                  // no result file: stdout
      {" T \"By City\" o", {"", "T", "\"BY", "BY CITY", "o"}},     // sort order left out
      {"\tT\ts\t\"L\"\to\t", {"", "T", "S", "L", "\to\t"}},        // tabs separate words only
      {" T s \"L\" o\"x", {"", "T", "S", "L", "o\"x"}},            // a third quote is ordinary
      {" T s \"\" o", {"", "T", "S", "", "o"}},
      {" T s \"\xe9t\xe9\" o", {"", "T", "S", "\xe9T\xe9", "o"}},  // only ASCII letters change
      {" \"L\" o", {"", "\"L\"", "O", "L", "o"}},
  };
  for (const Case& c : cases) {
    LookupArgs got;
    ASSERT_TRUE(ParseCommandTail(c.tail, got)) << c.tail;
    EXPECT_EQ(got.TableDir, c.want.TableDir) << c.tail;
    EXPECT_EQ(got.TableName, c.want.TableName) << c.tail;
    EXPECT_EQ(got.SortOrder, c.want.SortOrder) << c.tail;
    EXPECT_EQ(got.IndexLabel, c.want.IndexLabel) << c.tail;
    EXPECT_EQ(got.OutputFile, c.want.OutputFile) << c.tail;
  }
}

TEST(ParseCommandTail, LongDirectoryKeptWhole) {
  std::string dir = "/" + std::string(300, 'd') + "/";
  LookupArgs got;
  ASSERT_TRUE(ParseCommandTail(" " + dir + "T.db s \"L\" o", got));
  EXPECT_EQ(got.TableDir, dir);
  EXPECT_EQ(got.TableName, "T");
}

TEST(ParseCommandTail, NoLabelAsksForUsage) {
  // Without two double quotes the rest of the tail would become the result
  // file name, and the table file itself could be emptied.
  for (std::string_view tail : {"", "   ", " /data/CUST.db", " CUST ascii", " CUST ascii out",
                                " \"CUST.db", " x\" CUST.db", " T s \"abc def "}) {
    LookupArgs got;
    EXPECT_FALSE(ParseCommandTail(tail, got)) << "[" << tail << "]";
  }
}

TEST(UsageLine, IsSixtyCharacters) { EXPECT_EQ(kUsageLine.size(), 60U); }

}  // namespace
}  // namespace morlent

namespace morlent {
namespace {

TEST(EscapeForTerminal, ControlAndHighBytes) {
  EXPECT_EQ(EscapeForTerminal("CUST.XG0"), "CUST.XG0");
  EXPECT_EQ(EscapeForTerminal("a\x1b[2Jb"), "a\\033[2Jb");  // no terminal escapes get through
  EXPECT_EQ(EscapeForTerminal("\x7f\xe9\\"), "\\177\\351\\134");
  EXPECT_EQ(EscapeForTerminal(std::string_view("\0", 1)), "\\000");
}

}  // namespace
}  // namespace morlent
