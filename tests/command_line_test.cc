#include "front/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/code_page.h"

namespace morlent {
namespace {

TEST(ReadTail, Fields) {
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
      {" T s \"L\" \"o d\"", {"", "T", "S", "L", "o d"}},      // a wrapped result name is unwrapped
      {" T s \"L\" \"o\" x", {"", "T", "S", "L", "\"o\" x"}},  // only when wrapped whole
      {" T s \"L\" \"", {"", "T", "S", "L", "\""}},            // a lone quote wraps nothing
      {" T s \"L\" \" \"", {"", "T", "S", "L", ""}},           // blanks within are trimmed too
  };
  for (const Case& c : cases) {
    LookupArgs got;
    ASSERT_TRUE(ReadTail(c.tail, got)) << c.tail;
    EXPECT_EQ(got.TableDir, c.want.TableDir) << c.tail;
    EXPECT_EQ(got.TableName, c.want.TableName) << c.tail;
    EXPECT_EQ(got.SortOrder, c.want.SortOrder) << c.tail;
    EXPECT_EQ(got.IndexLabel, c.want.IndexLabel) << c.tail;
    EXPECT_EQ(got.OutputFile, c.want.OutputFile) << c.tail;
  }
}

TEST(ReadTail, LongDirectoryKeptWhole) {
  std::string dir = "/" + std::string(300, 'd') + "/";
  LookupArgs got;
  ASSERT_TRUE(ReadTail(" " + dir + "T.db s \"L\" o", got));
  EXPECT_EQ(got.TableDir, dir);
  EXPECT_EQ(got.TableName, "T");
}

TEST(ReadTail, NoLabelAsksForUsage) {
  // Without two double quotes the rest of the tail would become the result
  // file name, and the table file itself could be emptied.
  for (std::string_view tail : {"", "   ", " /data/CUST.db", " CUST ascii", " CUST ascii out",
                                " \"CUST.db", " x\" CUST.db", " T s \"abc def "}) {
    LookupArgs got;
    EXPECT_FALSE(ReadTail(tail, got)) << "[" << tail << "]";
  }
}

// What ReadCommandLine made of a command line, in one string for a table:
// the action, the explain option, then the five fields between brackets.
std::string Reading(const CommandLine& line) {
  Request r = ReadCommandLine(line);
  const char* actions[] = {"lookup", "usage", "help", "version", "bad option"};
  std::string text = actions[static_cast<int>(r.action)];
  if (r.action == Action::BadOption) {
    return text + ": " + r.message;
  }
  if (r.action != Action::Lookup) {
    return text;
  }
  if (r.options.explain) {
    text += " explain";
  }
  if (r.options.codePage) {
    text += " cp" + std::to_string(*r.options.codePage);
  }
  for (const std::string* field : {&r.args.TableDir, &r.args.TableName, &r.args.SortOrder,
                                   &r.args.IndexLabel, &r.args.OutputFile}) {
    text += " [" + *field + "]";
  }
  return text;
}

TEST(ReadCommandLine, LinuxArgumentsAreTheItems) {
  using Args = std::vector<std::string>;
  struct Case {
    Args args;
    std::string reading;
  } cases[] = {
      {{"/data/CUST.db", "ascii", "By City", "r.txt"},
       "lookup [/data/] [CUST] [ASCII] [BY CITY] [r.txt]"},
      // Blanks, tabs or nothing at all in an item shift nothing.
      {{"/data/My Dir/CUST.db", "ascii", "By City", "r.txt"},
       "lookup [/data/My Dir/] [CUST] [ASCII] [BY CITY] [r.txt]"},
      {{"my table", "ascii", "By City", "r"}, "lookup [] [my table] [ASCII] [BY CITY] [r]"},
      {{"a\tb/CUST", "asc ii", "L", "r"}, "lookup [a\tb/] [CUST] [ASC II] [L] [r]"},
      {{"", "ascii", "By City", "r"}, "lookup [] [] [ASCII] [BY CITY] [r]"},
      {{"CUST", "", "", "r"}, "lookup [] [CUST] [] [] [r]"},
      // The result file is the rest, joined with single blanks, outer blanks trimmed.
      {{"CUST", "ascii", "L", "out dir/r.txt"}, "lookup [] [CUST] [ASCII] [L] [out dir/r.txt]"},
      {{"CUST", "ascii", "L", "a", "b"}, "lookup [] [CUST] [ASCII] [L] [a b]"},
      {{"CUST", "ascii", "L", " r ", ""}, "lookup [] [CUST] [ASCII] [L] [r]"},
      {{"CUST", "ascii", "L"}, "lookup [] [CUST] [ASCII] [L] []"},
      // A caller who quoted by hand: the arguments joined and read as DOS read them.
      {{"CUST ascii \"By City\" out.txt"}, "lookup [] [CUST] [ASCII] [BY CITY] [out.txt]"},
      {{"CUST ascii \"By City\" \"out dir/r.txt\""},
       "lookup [] [CUST] [ASCII] [BY CITY] [out dir/r.txt]"},
      {{"CUST", "ascii", "\"By City\"", "o"}, "lookup [] [CUST] [ASCII] [BY CITY] [o]"},
      {{"my table", "s", "\"L\"", "o"}, "lookup [] [my] [TABLE] [L] [o]"},
      // Options lead; the first other argument begins the items.
      {{"--explain", "CUST", "ascii", "L", "o"}, "lookup explain [] [CUST] [ASCII] [L] [o]"},
      {{"--explain", "--explain", "C", "s", "L"}, "lookup explain [] [C] [S] [L] []"},
      {{"C", "--explain", "s", "L"}, "lookup [] [C] [--EXPLAIN] [S] [L]"},
      // The code page, in either spelling, in any order with --explain.
      {{"--codepage=850", "C", "s", "L"}, "lookup cp850 [] [C] [S] [L] []"},
      {{"--codepage", "1252", "--explain", "C", "s", "L"},
       "lookup explain cp1252 [] [C] [S] [L] []"},
      {{"--explain", "--codepage=866", "C", "s", "L"}, "lookup explain cp866 [] [C] [S] [L] []"},
      {{"--codepage=437", "--codepage=850", "C", "s", "L"}, "lookup cp850 [] [C] [S] [L] []"},
      {{"C", "--codepage=850", "s", "L"}, "lookup [] [C] [--CODEPAGE=850] [S] [L]"},
      {{"--codepage=65001", "C", "s", "L"},
       "bad option: morlent: unknown code page \"65001\"; "
       "known: " +
           KnownCodePageList()},
      {{"--codepage=", "C", "s", "L"},
       "bad option: morlent: unknown code page \"\"; known: " + KnownCodePageList()},
      {{"--codepage=85O", "C", "s", "L"},
       "bad option: morlent: unknown code page \"85O\"; "
       "known: " +
           KnownCodePageList()},
      {{"--codepage", "CUST", "s", "L"},
       "bad option: morlent: unknown code page \"CUST\"; "
       "known: " +
           KnownCodePageList()},
      {{"--codepage"},
       "bad option: morlent: --codepage needs a code page: one of " + KnownCodePageList()},
      {{"--help"}, "help"},
      {{"--version"}, "version"},
      {{"--help", "x"}, "usage"},  // only as the sole argument
      {{"--Help"}, "usage"},
      {{"x", "--version"}, "usage"},
      {{"--explain"}, "usage"},
      {{"--explain", "--help"}, "usage"},
      // Fewer than three items, or fewer than two quotes, name no label.
      {{}, "usage"},
      {{"CUST.db"}, "usage"},
      {{"CUST", "ascii"}, "usage"},
      {{"\"CUST.db"}, "usage"},
      {{"x\"", "CUST.db"}, "usage"},
      {{"CUST", "ascii \"By City"}, "usage"},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (const std::string& a : c.args) {
      shown += "<" + a + ">";
    }
    EXPECT_EQ(Reading({.arguments = c.args, .tail = std::nullopt}), c.reading) << shown;
  }
}

TEST(ReadCommandLine, WindowsLines) {
  struct Case {
    std::string_view line;
    std::string_view reading;
  } cases[] = {
      // cmd.exe: a quoted table path, a quoted result path.
      {"morlent \"C:\\My Data\\CUST.db\" ascii \"By City\" R1.TXT",
       "lookup [C:\\My Data\\] [CUST] [ASCII] [BY CITY] [R1.TXT]"},
      {"morlent C:\\DATA\\CUST.db ascii \"By City\" \"C:\\Out Dir\\R.TXT\"",
       "lookup [C:\\DATA\\] [CUST] [ASCII] [BY CITY] [C:\\Out Dir\\R.TXT]"},
      // Argument-list callers quote only what holds a blank.
      {"morlent C:\\DATA\\CUST.db ascii ByCity \"C:\\Work\\My Dir\\L3.TXT\"",
       "lookup [C:\\DATA\\] [CUST] [ASCII] [BYCITY] [C:\\Work\\My Dir\\L3.TXT]"},
      {"morlent \"C:\\Work\\My Dir\\CUST\" ascii ByCity R8.TXT",
       "lookup [C:\\Work\\My Dir\\] [CUST] [ASCII] [BYCITY] [R8.TXT]"},
      {"morlent CUST ascii ByCity out.txt", "lookup [] [CUST] [ASCII] [BYCITY] [out.txt]"},
      {"morlent \"\" ascii \"By City\" r", "lookup [] [] [ASCII] [BY CITY] [r]"},
      {"morlent \"CUST\" \"ascii\" \"By City\" \"out.txt\"",
       "lookup [] [CUST] [ASCII] [BY CITY] [out.txt]"},
      {"morlent --explain \"C:\\My Data\\CUST\" ascii \"By City\" r",
       "lookup explain [C:\\My Data\\] [CUST] [ASCII] [BY CITY] [r]"},
      // Lines shaped as DOS callers typed them keep the DOS reading, quirks and all.
      {"morlent CUST ascii \"By City\" out.txt", "lookup [] [CUST] [ASCII] [BY CITY] [out.txt]"},
      {"morlent CUST ascii \"By City\"out.txt", "lookup [] [CUST] [ASCII] [BY CITY] [out.txt]"},
      {"morlent\tCUST\tascii\t\"By City\"\tout.txt",
       "lookup [] [CUST] [ASCII] [BY CITY] [\tout.txt]"},
      {"morlent T s \"L\" o\"x", "lookup [] [T] [S] [L] [o\"x]"},
      {"morlent T s \"L\" \"o\"", "lookup [] [T] [S] [L] [o]"},
      {"morlent CUST \"By City\" out", "lookup [] [CUST] [\"BY] [BY CITY] [out]"},
      {"\"C:\\Program Files\\Morlent\\morlent.exe\" CUST ascii \"By City\" o",
       "lookup [] [CUST] [ASCII] [BY CITY] [o]"},
      {"morlent --explain CUST ascii \"By City\" o",
       "lookup explain [] [CUST] [ASCII] [BY CITY] [o]"},
      // Empty variables before a quoted label: too few arguments, so the DOS
      // reading, which still writes the result file.
      {"morlent   \"By City\" R.TXT", "lookup [] [\"By] [CITY\"] [BY CITY] [R.TXT]"},
      // The whole line as one argument, as a list caller quotes it.
      {"morlent \"Data/CUST ascii \\\"By City\\\" r4.txt\"",
       "lookup [Data/] [CUST] [ASCII] [BY CITY] [r4.txt]"},
      {"morlent \"CUST.XG1", "usage"},
      {"morlent CUST \"ascii", "usage"},
      {"morlent CUST ascii", "usage"},
      {"morlent", "usage"},
      {"morlent --help", "help"},
      {"morlent \"--help\"", "help"},
      {"morlent --help x", "usage"},
  };
  for (const Case& c : cases) {
    CommandLine line{.arguments = SplitCommandLine(c.line),
                     .tail = std::string(TailAfterProgramName(c.line))};
    EXPECT_EQ(Reading(line), c.reading) << c.line;
  }
}

TEST(UsageLine, IsSixtyCharacters) { EXPECT_EQ(kUsageLine.size(), 60U); }

}  // namespace
}  // namespace morlent
