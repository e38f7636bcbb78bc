#include "front/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "escape_form.h"
#include "fake_system.h"
#include "platform/code_page.h"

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
    std::string t(c.in), l(c.in);
    TrimTrailingSpaces(t);
    TrimLeadingSpaces(l);
    EXPECT_EQ(t, c.trailing) << "[" << c.in << "]";
    EXPECT_EQ(l, c.leading) << "[" << c.in << "]";
  }
}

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
    Request request;
    ASSERT_EQ(ReadTail(c.tail, request, false), Action::Lookup) << c.tail;
    const LookupArgs& got = request.args;
    EXPECT_EQ(got.TableDir, c.want.TableDir) << c.tail;
    EXPECT_EQ(got.TableName, c.want.TableName) << c.tail;
    EXPECT_EQ(got.SortOrder, c.want.SortOrder) << c.tail;
    EXPECT_EQ(got.IndexLabel, c.want.IndexLabel) << c.tail;
    EXPECT_EQ(got.OutputFile, c.want.OutputFile) << c.tail;
  }
}

TEST(ReadTail, LongDirectoryKeptWhole) {
  std::string dir = "/" + std::string(300, 'd') + "/";
  Request got;
  ASSERT_EQ(ReadTail(" " + dir + "T.db s \"L\" o", got, false), Action::Lookup);
  EXPECT_EQ(got.args.TableDir, dir);
  EXPECT_EQ(got.args.TableName, "T");
}

TEST(ReadTail, NoLabelAsksForUsage) {
  // Without two double quotes the rest of the tail would become the result
  // file name, and the table file itself could be emptied.
  for (std::string_view tail : {"", "   ", " /data/CUST.db", " CUST ascii", " CUST ascii out",
                                " \"CUST.db", " x\" CUST.db", " T s \"abc def "}) {
    Request got;
    EXPECT_EQ(ReadTail(tail, got, false), Action::Usage) << "[" << tail << "]";
  }
}

// What ParseCommandLine made of a command line, in one string for a table:
// the action, the explain option, then the five fields between brackets.
std::string Reading(const CommandLine& line) {
  Request r = ParseCommandLine(line);
  const char* actions[] = {"lookup", "usage", "no lookup", "help", "version", "bad option"};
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

// The refusal of an option where the sort order or the label goes.
std::string OptionItem(const std::string& item) {
  return "bad option: morlent: \"" + item +
         "\" stands where the sort order or the label goes: options come before the table, and "
         "\"--\" before it lets such a sort order or label be searched for; see morlent --help";
}

// A refused line still names the table its first item that is no option
// names, read as a lookup reads it: no text may land in that table's
// files. A line of options alone names none.
TEST(ParseCommandLine, ARefusedLineNamesItsTable) {
  struct Case {
    std::vector<std::string> args;
    std::optional<std::string> tail;  // a Windows line after the program's name
    const char* table;                // "dir|name"; none: no table named
  } cases[] = {
      {{"CUST", "ascii"}, std::nullopt, "|CUST"},                           // too few items
      {{"--bogus", "data/CUST.db", "a", "b"}, std::nullopt, "data/|CUST"},  // an unknown option
      {{"--codepage", "850", "CUST", "a"}, std::nullopt, "|CUST"},  // not the option's value
      {{"--codepage=999", "CUST.db", "a", "b"}, std::nullopt, "|CUST"},
      {{"--", "-CUST", "a"}, std::nullopt, "|-CUST"},   // after "--", no option
      {{"-x", "CUST.db", "a"}, std::nullopt, "|CUST"},  // a dash and one letter: an option
      {{"-", "CUST.db"}, std::nullopt, "|-"},           // a dash alone is a name
      {{"--bogus"}, std::nullopt, nullptr},
      {{"--bogus", "."}, std::nullopt, nullptr},  // a folder has no files of its own
      // On Windows /h among other words is a path, as the lookup reads it.
      {{"/h", "CUST"}, " /h CUST", "/|h"},
      {{"/?", "CUST", "a", "b"}, " /? CUST a b", "|CUST"},
  };
  for (const Case& c : cases) {
    Request request = ParseCommandLine({.arguments = c.args, .tail = c.tail});
    std::string named = request.args.TableDir + "|" + request.args.TableName;
    ASSERT_NE(request.action, Action::Lookup) << named;
    EXPECT_EQ(request.namesTable, c.table != nullptr) << named;
    if (c.table != nullptr) {
      EXPECT_EQ(named, c.table);
    }
  }
}

TEST(ParseCommandLine, LinuxArgumentsAreTheItems) {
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
      {{"a\tb/CUST", "ascii", "L\tx", "r"}, "lookup [a\tb/] [CUST] [ASCII] [L\tX] [r]"},
      {{"", "ascii", "By City", "r"}, "no lookup"},  // no table to look in
      {{"/data/", "ascii", "By City", "r"}, "no lookup"},
      {{"/data/.db", "ascii", "By City", "r"}, "no lookup"},
      {{"", "", "", ""}, "no lookup"},  // empty variables, each typed in its quotes
      {{" "}, "no lookup"},
      // A sort order no DOS word could be: empty (an empty variable in its
      // quotes), or holding a blank or a control byte.
      {{"CUST", "", "", "r"}, "no lookup"},
      {{"CUST", "", "By City", "r"}, "no lookup"},
      {{"CUST", "asc ii", "L", "r"}, "no lookup"},
      {{"CUST", "ascii\t", "L", "r"}, "no lookup"},
      {{"CUST", "\x1F", "L", "r"}, "no lookup"},
      {{"CUST", "!", "L", "r"}, "lookup [] [CUST] [!] [L] [r]"},  // the first byte above a blank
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
      // A shell that split an unquoted line: the label's words keep their quotes.
      {{"CUST", "ascii", "\"By", "City\"", "o"}, "lookup [] [CUST] [ASCII] [BY CITY] [o]"},
      {{"CUST", "\"By", "City\"", "o"}, "no lookup"},
      // Any other double quote belongs to its item.
      {{"CUST", "ascii", "By \"City\"", "r.txt"}, "lookup [] [CUST] [ASCII] [BY \"CITY\"] [r.txt]"},
      {{"CUST", "ascii", "12\" Pipe", "r.txt"}, "lookup [] [CUST] [ASCII] [12\" PIPE] [r.txt]"},
      {{"CUST", "ascii", "By \"City\" Zone", "r.txt"},
       "lookup [] [CUST] [ASCII] [BY \"CITY\" ZONE] [r.txt]"},
      {{"data dir/CUST", "ascii", "By \"City\"", "r.txt"},
       "lookup [data dir/] [CUST] [ASCII] [BY \"CITY\"] [r.txt]"},
      {{"\"old\"/CUST", "ascii", "L", "r"}, "lookup [\"old\"/] [CUST] [ASCII] [L] [r]"},
      {{"a\"b", "ascii", "L", "r"}, "lookup [] [a\"b] [ASCII] [L] [r]"},
      // A later item wrapped whole is a result name and loses its quotes.
      {{"CUST", "ascii", "L", "\"out.txt\""}, "lookup [] [CUST] [ASCII] [L] [out.txt]"},
      {{"CUST", "ascii", "L", "\"\""}, "lookup [] [CUST] [ASCII] [L] []"},
      {{"CUST", "ascii", "L", "\" \""}, "lookup [] [CUST] [ASCII] [L] []"},
      // Options lead; the first other argument begins the items.
      {{"--explain", "CUST", "ascii", "L", "o"}, "lookup explain [] [CUST] [ASCII] [L] [o]"},
      {{"--explain", "--explain", "C", "s", "L"}, "lookup explain [] [C] [S] [L] []"},
      // An option where an item goes is refused, unless "--" stood before the table.
      {{"C", "--explain", "s", "L"}, OptionItem("--explain")},
      {{"C", "s", "--help", "r"}, OptionItem("--help")},
      {{"C", "s", "-h"}, OptionItem("-h")},
      {{"C", "--foo", "L", "r"}, OptionItem("--foo")},
      {{"--", "C", "s", "--by"}, "lookup [] [C] [S] [--BY] []"},
      {{"--", "C", "--explain", "L", "r"}, "lookup [] [C] [--EXPLAIN] [L] [r]"},
      {{"C", "-x", "L", "r"}, "lookup [] [C] [-X] [L] [r]"},  // no option of the program's
      {{"C", "/?", "L", "r"}, "lookup [] [C] [/?] [L] [r]"},  // a path on Linux
      // A table that is a folder has no files of its own.
      {{".", "ascii", "L", "r"}, "no lookup"},
      {{"..", "ascii", "L", "r"}, "no lookup"},
      {{"./.", "ascii", "L", "r"}, "no lookup"},
      {{"sub/..", "ascii", "L", "r"}, "no lookup"},
      {{"sub\\..", "ascii", "L", "r"}, "no lookup"},
      {{"..x", "ascii", "L", "r"}, "lookup [] [..x] [ASCII] [L] [r]"},
      // The code page, in either spelling, in any order with --explain.
      {{"--codepage=850", "C", "s", "L"}, "lookup cp850 [] [C] [S] [L] []"},
      {{"--codepage", "1252", "--explain", "C", "s", "L"},
       "lookup explain cp1252 [] [C] [S] [L] []"},
      {{"--explain", "--codepage=866", "C", "s", "L"}, "lookup explain cp866 [] [C] [S] [L] []"},
      {{"--codepage=437", "--codepage=850", "C", "s", "L"}, "lookup cp850 [] [C] [S] [L] []"},
      {{"C", "--codepage=850", "s", "L"}, OptionItem("--codepage=850")},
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
      {{"-h"}, "help"},
      {{"--version"}, "version"},
      {{"/?"}, "no lookup"},  // a path on Linux, as are these
      {{"-?"}, "no lookup"},
      {{"/h"}, "no lookup"},
      // Information only as the sole argument: a lookup's files would
      // otherwise be named by what is left.
      {{"--help", "CUST", "ascii", "By_City", "r9.txt"},
       "bad option: morlent: \"--help\" is an option only alone; see morlent --help"},
      {{"--explain", "--version"},
       "bad option: morlent: \"--version\" is an option only alone; see morlent --help"},
      {{"x", "--version"}, "no lookup"},  // the sort order, of too few items
      {{"--explain"}, "no lookup"},
      // An option the program does not know, as written, is refused before
      // anything is done; it would otherwise be taken for the table.
      {{"--foo", "CUST", "ascii", "L", "r"},
       "bad option: morlent: unknown option \"--foo\"; see morlent --help"},
      {{"--explian", "CUST", "ascii", "L", "r"},
       "bad option: morlent: unknown option \"--explian\"; see morlent --help"},
      {{"--Explain", "CUST", "ascii", "L", "r"},
       "bad option: morlent: unknown option \"--Explain\"; see morlent --help"},
      {{"-explain", "CUST", "ascii", "L", "r"},
       "bad option: morlent: unknown option \"-explain\"; see morlent --help"},
      {{"--Help"}, "bad option: morlent: unknown option \"--Help\"; see morlent --help"},
      {{"--explain=yes", "CUST", "ascii", "L", "r"},
       "bad option: morlent: --explain takes no value: \"--explain=yes\"; see morlent --help"},
      // What was typed never drives the terminal the message is read on.
      {{"--\x1b]0;x\a\x1b[2J", "CUST", "ascii", "L", "r"},
       "bad option: morlent: unknown option \"--\\033]0;x\\007\\033[2J\"; see morlent --help"},
      {{"--explain=\x1b[2J", "CUST", "ascii", "L", "r"},
       "bad option: morlent: --explain takes no value: \"--explain=\\033[2J\"; see morlent "
       "--help"},
      {{"--codepage=8\xe2\x80\xae"
        "5",
        "CUST", "ascii", "L", "r"},
       "bad option: morlent: unknown code page \"8\\342\\200\\2565\"; known: " +
           KnownCodePageList()},
      // "--" ends the options; a table named by a dash needs it, or "./".
      {{"--", "CUST", "ascii", "L", "r"}, "lookup [] [CUST] [ASCII] [L] [r]"},
      {{"--", "--explain", "s", "L"}, "lookup [] [--explain] [S] [L] []"},
      {{"--explain", "--", "-t", "s", "L"}, "lookup explain [] [-t] [S] [L] []"},
      {{"./-t", "s", "L"}, "lookup [./] [-t] [S] [L] []"},
      {{"-", "s", "L"}, "lookup [] [-] [S] [L] []"},  // a dash and no letter is no option
      {{"-1", "s", "L"}, "lookup [] [-1] [S] [L] []"},
      // A dash and any letter is an option's shape, the first and last of
      // either case too; a dash and a byte after "z" or "Z" is none.
      {{"-A", "s", "L"}, "bad option: morlent: unknown option \"-A\"; see morlent --help"},
      {{"-Z", "s", "L"}, "bad option: morlent: unknown option \"-Z\"; see morlent --help"},
      {{"-a", "s", "L"}, "bad option: morlent: unknown option \"-a\"; see morlent --help"},
      {{"-z", "s", "L"}, "bad option: morlent: unknown option \"-z\"; see morlent --help"},
      {{"-@", "s", "L"}, "lookup [] [-@] [S] [L] []"},
      {{"-[", "s", "L"}, "lookup [] [-[] [S] [L] []"},
      {{"-`", "s", "L"}, "lookup [] [-`] [S] [L] []"},
      {{"-{", "s", "L"}, "lookup [] [-{] [S] [L] []"},
      // After the third item a known option is that option, in any order.
      {{"CUST", "ascii", "L", "r.txt", "--explain"},
       "lookup explain [] [CUST] [ASCII] [L] [r.txt]"},
      {{"CUST", "ascii", "L", "--explain", "r.txt"},
       "lookup explain [] [CUST] [ASCII] [L] [r.txt]"},
      {{"CUST", "ascii", "L", "r", "--codepage", "850"}, "lookup cp850 [] [CUST] [ASCII] [L] [r]"},
      {{"CUST", "ascii", "L", "r", "--", "--explain"},
       "lookup [] [CUST] [ASCII] [L] [r --explain]"},
      {{"CUST", "ascii", "L", "-x"}, "lookup [] [CUST] [ASCII] [L] [-x]"},
      {{"CUST", "ascii", "L", "r", "--foo"},
       "bad option: morlent: unknown option \"--foo\"; see morlent --help"},
      {{"CUST", "ascii", "L", "r", "--help"},
       "bad option: morlent: \"--help\" is an option only alone; see morlent --help"},
      {{"CUST", "ascii", "L", "r", "--codepage=9"},
       "bad option: morlent: unknown code page \"9\"; known: " + KnownCodePageList()},
      {{"CUST ascii \"By City\" r.txt --explain"},
       "lookup explain [] [CUST] [ASCII] [BY CITY] [r.txt]"},
      {{"CUST ascii \"By City\" \"out dir/r.txt\" --explain"},
       "lookup explain [] [CUST] [ASCII] [BY CITY] [out dir/r.txt]"},
      {{"CUST ascii \"By City\"--explain"}, "lookup [] [CUST] [ASCII] [BY CITY] [--explain]"},
      // Fewer than three items, or fewer than two quotes, name no label:
      // only an empty command line asks for the usage line.
      {{}, "usage"},
      {{"CUST.db"}, "no lookup"},
      {{"CUST", "ascii"}, "no lookup"},
      {{"\"CUST.db"}, "no lookup"},
      {{"x\"", "CUST.db"}, "no lookup"},
      {{"CUST", "ascii \"By City"}, "no lookup"},
      // A short line is read as DOS read it only where its first quote
      // opens the second word or comes after it: else the quote is a name's.
      {{"\"old\"/CUST", "ascii"}, "no lookup"},
      {{"CUST as\"cii \"By City\" r"}, "no lookup"},
      // The sort order left out of a DOS line reads the label's quote: no lookup.
      {{"CUST \"By City\" r"}, "no lookup"},
      {{"CUST", "ascii \"By City\" r"}, "lookup [] [CUST] [ASCII] [BY CITY] [r]"},
      // With four items or more, one that opens with a quote, holds a blank
      // and goes on after its closing quote is a list caller's item whole;
      // one wrapped whole, or among three items, was quoted by hand.
      {{"CUST", "ascii", "\"Big\" City", "r.txt"},
       "lookup [] [CUST] [ASCII] [\"BIG\" CITY] [r.txt]"},
      {{"CUST", "ascii", "\"Big\" City", "r.txt", "--explain"},
       "lookup explain [] [CUST] [ASCII] [\"BIG\" CITY] [r.txt]"},
      {{"CUST", "\"Big\" City", "L", "r.txt"}, "no lookup"},  // no sort order holds a quote
      {{"CUST", "ascii", "\"Big\" City"}, "lookup [] [CUST] [ASCII] [BIG] [City]"},
      {{"CUST", "ascii", "\"By City\" r.txt"}, "lookup [] [CUST] [ASCII] [BY CITY] [r.txt]"},
      // Quotes of its own, up to one character after the closing one.
      {{"CUST", "ascii", "\"By City\"s", "r.txt"},
       "lookup [] [CUST] [ASCII] [\"BY CITY\"S] [r.txt]"},
      {{"CUST", "ascii", "\"\" City", "r.txt"},  // an empty quoted part first
       "lookup [] [CUST] [ASCII] [\"\" CITY] [r.txt]"},
      // "--" or an option after three items is no item: three, read as
      // typed by hand.
      {{"CUST", "ascii", "\"Big\" City", "--"}, "lookup [] [CUST] [ASCII] [BIG] [City]"},
      {{"CUST", "ascii", "\"Big\" City", "--codepage", "850"},
       "lookup cp850 [] [CUST] [ASCII] [BIG] [City]"},
      {{"CUST", "ascii", "\"By City\" r.txt", "--explain"},
       "lookup explain [] [CUST] [ASCII] [BY CITY] [r.txt]"},
      {{"CUST", "ascii", "\"Big\"City", "r.txt"}, "lookup [] [CUST] [ASCII] [BIG] [City r.txt]"},
      {{"CUST", "ascii", "\"City", "r.txt"}, "no lookup"},  // a label's quote never closed
      // Three items are no short line: a quote inside the label is its own.
      {{"CUST", "ascii", "By \"City\""}, "lookup [] [CUST] [ASCII] [BY \"CITY\"] []"},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (const std::string& a : c.args) {
      shown += "<" + a + ">";
    }
    EXPECT_EQ(Reading({.arguments = c.args, .tail = std::nullopt}), InSystemEscapes(c.reading))
        << shown;
  }
}

TEST(ParseCommandLine, WindowsLines) {
  struct Case {
    std::string_view line;
    std::string reading;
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
      {"morlent \"\" ascii \"By City\" r", "no lookup"},
      {"morlent \"\" \"\" \"\" \"\"", "no lookup"},
      {"morlent    ", "usage"},  // nothing typed at all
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
      {"morlent CUST \"By City\" out", "no lookup"},  // an empty %S%: the label's quote
      {"morlent  ascii \"By City\" C:\\out\\r.txt", "no lookup"},  // an empty %T%
      {"morlent CUST /? \"By City\" r", OptionItem("/?")},
      {"morlent CUST ascii \"/Help\" r", OptionItem("/Help")},
      {"morlent -- CUST ascii \"--by\" r", "lookup [] [CUST] [ASCII] [--BY] [r]"},
      {"morlent C:\\t\\. ascii \"L\" r", "no lookup"},
      {"\"C:\\Program Files\\Morlent\\morlent.exe\" CUST ascii \"By City\" o",
       "lookup [] [CUST] [ASCII] [BY CITY] [o]"},
      {"morlent --explain CUST ascii \"By City\" o",
       "lookup explain [] [CUST] [ASCII] [BY CITY] [o]"},
      // Empty variables before a quoted label: too few arguments, and the
      // first quote in the first word, so no lookup, where DOS wrote ".X00"
      // for the table "By.
      {"morlent   \"By City\" R.TXT", "no lookup"},
      // After a DOS reading's result, as among arguments.
      {"morlent CUST \"By City\" r /?",
       "bad option: morlent: \"/?\" is an option only alone; see morlent --help"},
      {"morlent CUST ascii ByCity r /?",  // a line of no quote at all
       "bad option: morlent: \"/?\" is an option only alone; see morlent --help"},
      {"morlent \"C:\\My Data\\CUST\" ascii ByCity r /?",  // a quoted table path
       "bad option: morlent: \"/?\" is an option only alone; see morlent --help"},
      // The whole line as one argument, as a list caller quotes it.
      {"morlent \"Data/CUST ascii \\\"By City\\\" r4.txt\"",
       "lookup [Data/] [CUST] [ASCII] [BY CITY] [r4.txt]"},
      // A quote after an odd number of backslashes is an item's, as every
      // list caller writes one: the line is read from its arguments, by the
      // rule that reads a Linux argument list. Python's list2cmdline:
      {"morlent CUST ascii 12\\\"Pipe r.txt", "lookup [] [CUST] [ASCII] [12\"PIPE] [r.txt]"},
      {"morlent CUST ascii \"By \\\"City\\\"\" r.txt",
       "lookup [] [CUST] [ASCII] [BY \"CITY\"] [r.txt]"},
      {"morlent CUST ascii \"\\\"Big\\\" City\" r.txt",
       "lookup [] [CUST] [ASCII] [\"BIG\" CITY] [r.txt]"},
      {"morlent CUST ascii a\\\\\\\"b r.txt", "lookup [] [CUST] [ASCII] [A\\\"B] [r.txt]"},
      {"morlent CUST ascii \\\"City r.txt", "no lookup"},  // a quote never closed
      // Backslashes and a quote at the tail's very start (after a quoted
      // program name): counted back to that start, never before it.
      {"\"morlent\"\\\"CUST\\\" ascii \"By City\" r.txt",
       "lookup [] [\"CUST\"] [ASCII] [BY CITY] [r.txt]"},
      {"morlent CUST ascii 12\\\"Pipe r.txt /?",
       "bad option: morlent: \"/?\" is an option only alone; see morlent --help"},
      {"morlent CUST ascii \"By City\" \\\"r7.txt\\\"",
       "lookup [] [CUST] [ASCII] [BY CITY] [r7.txt]"},
      // .NET (ArgumentList and its Arguments escaping) and PowerShell 7.3:
      {"morlent CUST ascii \"12\\\"Pipe\" r.txt", "lookup [] [CUST] [ASCII] [12\"PIPE] [r.txt]"},
      {"morlent CUST ascii \"a\\\\\\\"b\" r.txt", "lookup [] [CUST] [ASCII] [A\\\"B] [r.txt]"},
      {"morlent CUST ascii \"\\\"City\" r.txt", "no lookup"},
      {"morlent \"CUST.XG1", "no lookup"},
      {"morlent CUST \"ascii", "no lookup"},
      {"morlent CUST ascii", "no lookup"},
      {"morlent", "usage"},
      {"morlent --help", "help"},
      {"morlent \"--help\"", "help"},
      // Every switch a Windows user types for help, as the sole argument.
      {"morlent /?", "help"},
      {"morlent -?", "help"},
      {"morlent -h", "help"},
      {"morlent /h", "help"},
      {"morlent /HELP", "help"},
      {"morlent /Help", "help"},
      {"morlent /helpme", "no lookup"},  // a path, one item
      // Among other words /h is a path, /? and -? never one.
      {"morlent /h ascii \"By City\" r", "lookup [/] [h] [ASCII] [BY CITY] [r]"},
      {"morlent -? CUST ascii \"By City\" r",
       "bad option: morlent: \"-?\" is an option only alone; see morlent --help"},
      {"morlent --help x",
       "bad option: morlent: \"--help\" is an option only alone; see morlent --help"},
      {"morlent /? CUST ascii \"By City\" r",
       "bad option: morlent: \"/?\" is an option only alone; see morlent --help"},
      {"morlent --CODEPAGE=437 CUST ascii \"By City\" r",
       "bad option: morlent: unknown option \"--CODEPAGE=437\"; see morlent --help"},
      {"morlent -- CUST ascii \"By City\" r", "lookup [] [CUST] [ASCII] [BY CITY] [r]"},
      // Options after the third item, in the DOS reading too: a word after a blank.
      {"morlent CUST ascii \"By City\" r.txt --explain",
       "lookup explain [] [CUST] [ASCII] [BY CITY] [r.txt]"},
      {"morlent CUST ascii \"By City\" r.txt  --codepage 850  x",
       "lookup cp850 [] [CUST] [ASCII] [BY CITY] [r.txt  x]"},
      {"morlent CUST ascii \"By City\" r.txt -- --explain",
       "lookup [] [CUST] [ASCII] [BY CITY] [r.txt --explain]"},
      {"morlent CUST ascii \"By City\" r.txt --explian",
       "bad option: morlent: unknown option \"--explian\"; see morlent --help"},
      {"morlent \"My Data\\CUST\" ascii \"By City\" r.txt --explain",
       "lookup explain [My Data\\] [CUST] [ASCII] [BY CITY] [r.txt]"},
      // A list caller's empty item, or its escaped quote, in a DOS-shaped line.
      // An empty sort order in its quotes is no word DOS could have read.
      {"morlent C:\\DATA\\CUST \"\" \"By City\"", "no lookup"},
      {"morlent CUST \"\" ByCity r3.txt", "no lookup"},
      {"morlent CUST ascii \"By \\\"City\\\"\" r1.txt",
       "lookup [] [CUST] [ASCII] [BY \"CITY\"] [r1.txt]"},
      {"morlent CUST \"\" R.TXT", "no lookup"},  // a DOS line: the sort order '""'
      // Quadruple quotes give an item that is a double quote, quoted by
      // hand: read as DOS read the items, not the raw line (where a word
      // after the label would be an option), the sort order is a quote,
      // which names no lookup.
      {"morlent  x \"\" \"\"\"\" --explainx\"\"", "no lookup"},
      // Any other line, from its arguments by the same rule as on Linux.
      {"morlent \"C:\\My Data\\CUST\" ascii \"By \\\"City\\\"\" r",
       "lookup [C:\\My Data\\] [CUST] [ASCII] [BY \"CITY\"] [r]"},
  };
  for (const Case& c : cases) {
    CommandLine line{.arguments = SplitCommandLine(c.line),
                     .tail = std::string(TailAfterProgramName(c.line))};
    EXPECT_EQ(Reading(line), c.reading) << c.line;
  }
}

// The callers' table of the manual, row by row: what each caller hands
// over, as an argument list (Linux) or a raw line (Windows), and the
// reading the program gives it. Every row is read on every host.
TEST(ParseCommandLine, TheCallerTable) {
  struct Row {
    const char* caller;
    std::vector<std::string> arguments;  // empty: no such call on Linux
    std::string_view line;               // empty: no such call on Windows
    std::string reading;
  } rows[] = {
      {"cmd.exe, typed or in a batch file",
       {},
       "morlent \"C:\\My Data\\CUST.db\" ascii \"By City\" \"C:\\Out Dir\\R.TXT\"",
       "lookup [C:\\My Data\\] [CUST] [ASCII] [BY CITY] [C:\\Out Dir\\R.TXT]"},
      {"cmd.exe, a line kept from DOS",
       {},
       "morlent C:\\DATA\\CUST.db ascii \"By City\"R.TXT",
       "lookup [C:\\DATA\\] [CUST] [ASCII] [BY CITY] [R.TXT]"},
      {"PowerShell",
       {},
       "morlent C:\\DATA\\CUST.db ascii ByCity \"C:\\Out Dir\\R.TXT\"",
       "lookup [C:\\DATA\\] [CUST] [ASCII] [BYCITY] [C:\\Out Dir\\R.TXT]"},
      {"Python, a list",
       {"C:\\My Data\\CUST", "ascii", "By City", "R.TXT"},
       "morlent \"C:\\My Data\\CUST\" ascii \"By City\" R.TXT",
       "lookup [C:\\My Data\\] [CUST] [ASCII] [BY CITY] [R.TXT]"},
      {"Python, one string",
       {},
       "morlent C:\\DATA\\CUST ascii \"By City\" R.TXT",
       "lookup [C:\\DATA\\] [CUST] [ASCII] [BY CITY] [R.TXT]"},
      {"bash",
       {"/data/My Dir/CUST.db", "ascii", "By City", "r.txt"},
       "",
       "lookup [/data/My Dir/] [CUST] [ASCII] [BY CITY] [r.txt]"},
      {"bash, the whole line in one argument",
       {"CUST ascii \"By City\" \"out dir/r.txt\""},
       "",
       "lookup [] [CUST] [ASCII] [BY CITY] [out dir/r.txt]"},
      {"bash, an unquoted $line",
       {"CUST", "ascii", "\"By", "City\"", "r.txt"},
       "",
       "lookup [] [CUST] [ASCII] [BY CITY] [r.txt]"},
      {"Python, a list with a quote in an item",
       {"CUST", "ascii", "By \"City\"", "r.txt"},
       "morlent CUST ascii \"By \\\"City\\\"\" r.txt",
       "lookup [] [CUST] [ASCII] [BY \"CITY\"] [r.txt]"},
      {"Python, a list: 12\"Pipe",
       {"CUST", "ascii", "12\"Pipe", "r.txt"},
       "morlent CUST ascii 12\\\"Pipe r.txt",
       "lookup [] [CUST] [ASCII] [12\"PIPE] [r.txt]"},
      {"Python, a list: \"Big\" City",
       {"CUST", "ascii", "\"Big\" City", "r.txt"},
       "morlent CUST ascii \"\\\"Big\\\" City\" r.txt",
       "lookup [] [CUST] [ASCII] [\"BIG\" CITY] [r.txt]"},
      {"Python, a list: a\\\"b",
       {"CUST", "ascii", "a\\\"b", "r.txt"},
       "morlent CUST ascii a\\\\\\\"b r.txt",
       "lookup [] [CUST] [ASCII] [A\\\"B] [r.txt]"},
      {"Python, a list: \"City",
       {"CUST", "ascii", "\"City", "r.txt"},
       "morlent CUST ascii \\\"City r.txt",
       "no lookup"},
      {".NET, PowerShell 7.3: 12\"Pipe",
       {},
       "morlent CUST ascii \"12\\\"Pipe\" r.txt",
       "lookup [] [CUST] [ASCII] [12\"PIPE] [r.txt]"},
      {".NET, PowerShell 7.3: \"City", {}, "morlent CUST ascii \"\\\"City\" r.txt", "no lookup"},
      {"Python, a list with an empty item",
       {"C:\\DATA\\CUST", "", "By City"},
       "morlent C:\\DATA\\CUST \"\" \"By City\"",
       "no lookup"},
  };
  for (const Row& row : rows) {
    if (!row.arguments.empty()) {
      EXPECT_EQ(Reading({.arguments = row.arguments, .tail = std::nullopt}), row.reading)
          << row.caller << ", as an argument list";
    }
    if (!row.line.empty()) {
      CommandLine line{.arguments = SplitCommandLine(row.line),
                       .tail = std::string(TailAfterProgramName(row.line))};
      EXPECT_EQ(Reading(line), row.reading) << row.caller << ", as a raw line";
    }
  }
}

// A lookup without --codepage compares in the system's page; a run that
// looks nothing up asks for none, so a page no lookup could take does not
// keep it from its answer.
TEST(ParseCommandLine, TheSystemsPageForALookupOnly) {
  testing::FakeSystem fake;
  fake.systemPage = 850;
  CommandLine lookup{.arguments = {"CUST", "ascii", "L"}, .tail = std::nullopt};
  EXPECT_EQ(ParseCommandLine(lookup).charSet.codePage, 850);
  fake.systemPage = 54936;  // GB 18030: characters of up to four bytes
  fake.pageShapes[54936] = SystemPageShape{.maxBytes = 4};
  EXPECT_EQ(ParseCommandLine(lookup).action, Action::BadOption);
  CommandLine help{.arguments = {"--help"}, .tail = std::nullopt};
  EXPECT_EQ(ParseCommandLine(help).action, Action::Help);
}

}  // namespace
}  // namespace morlent
