#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/byte_file.h"
#include "platform/command_tail.h"
#include "platform/dir_search.h"
#include "platform/error_codes.h"
#include "platform/file_name.h"
#include "platform/run.h"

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

TEST(RunErrorReport, Format) {
  EXPECT_EQ(FormatRunErrorReport(3, Place::ResultCreate).View(),
            "Runtime error 003 at 0002:0002.\r\n");
  EXPECT_EQ(FormatRunErrorReport(162, Place::CandidateClose).View(),
            "Runtime error 162 at 0003:0001.\r\n");
}

}  // namespace
}  // namespace morlent

namespace morlent {
namespace {

TEST(ByteFile, FailuresArePendingUntilTaken) {
  std::string dir = ::testing::TempDir();
  std::string path = dir + "morlent-byte-file";
  std::ofstream(path, std::ios::binary) << "12345";
  std::array<unsigned char, 8> buffer{};

  DirSearch search;
  ASSERT_EQ(search.First(dir, "morlent-byte-file"), 0);
  ListedFile listed = search.Listed();
  ByteFile file;
  ASSERT_TRUE(OpenListedFile(file, listed));
  ASSERT_TRUE(IsOpen(file));
  EXPECT_EQ(ReadBytes(file, buffer), 5U);
  EXPECT_EQ(TakeFailure(file), 100);  // fewer bytes than asked
  EXPECT_EQ(TakeFailure(file), 0);    // taking it cleared it
  EXPECT_EQ(CloseByteFile(file), 0);
  std::remove(path.c_str());

  ByteFile missing;
  EXPECT_TRUE(OpenListedFile(missing, listed));  // might be a file: tried
  EXPECT_FALSE(IsOpen(missing));
  EXPECT_EQ(ReadBytes(missing, buffer), 0U);  // still attempted, and quiet
  EXPECT_EQ(TakeFailure(missing), 103);       // the later failure replaces the open's
}

}  // namespace
}  // namespace morlent
