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

TEST(BuildCommandTail, QuotesTheThirdArgument) {
  using Args = std::vector<std::string_view>;
  struct Case {
    Args args;
    std::string_view tail;
  } cases[] = {
      {{}, ""},
      {{"/data/CUST.db", "ascii", "By City", "out.txt"},
       " /data/CUST.db ascii \"By City\" out.txt"},
      {{"CUST", "ascii"}, " CUST ascii"},  // fewer than three: nothing quoted
      {{"CUST", "ascii", "L"}, " CUST ascii \"L\""},
      {{"C", "s", "L", "o", "x"}, " C s \"L\" o x"},  // further arguments after a blank
      {{"C", "s", "\"L\"", "o"}, " C s \"L\" o"},     // caller quoted: joined only
      {{"C", "s \"L\" o"}, " C s \"L\" o"},
      {{"", "s", "L", "o"}, "  s \"L\" o"},  // an empty argument stays empty
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BuildCommandTail(c.args), c.tail);
  }
}

TEST(SplitFileName, Parts) {
  struct Case {
    std::string_view path, dir, name, ext;
  } cases[] = {
      {"CUST.XG0", "", "CUST", ".XG0"},
      {"A.B.C", "", "A", ".B.C"},                    // the extension starts at the first dot
      {"CUST.XG0.BAK", "", "CUST", ".XG0.BAK"},      // and is held whole
      {"C:CUST.X.Y", "", "C:CUST", ".X.Y"},          // a colon is an ordinary byte
      {"dir.d/CUST.XG1", "dir.d/", "CUST", ".XG1"},  // a dot in the directory is not the extension
      {"a\\b.XG1", "", "a\\b", ".XG1"},              // nor is a backslash a separator in a name
      {"NOEXT", "", "NOEXT", ""},
      {"/", "/", "", ""},
      {"", "", "", ""},
      {"averyverylongname.withalongext", "", "averyverylongname", ".withalongext"},
  };
  for (const Case& c : cases) {
    FileNameParts parts = SplitFileName(c.path);
    EXPECT_EQ(parts.dir, c.dir) << c.path;
    EXPECT_EQ(parts.name, c.name) << c.path;
    EXPECT_EQ(parts.ext, c.ext) << c.path;
  }
}

TEST(SystemPath, BackslashBecomesSlash) {
  EXPECT_EQ(SystemPath("data\\sub/CUST"), "data/sub/CUST");
}

TEST(ErrorCodeFor, Table) {
  struct Case {
    int errnum;
    Direction direction;
    int code;
  } cases[] = {
      {EIO, Direction::Writing, 160},  // EIO follows the file's direction
      {EIO, Direction::Reading, 161},
      {EPIPE, Direction::Writing, 160},  // a pipe whose reader has gone
      {ENOENT, Direction::Writing, 3},
      {ENOSPC, Direction::Writing, 101},
      {EINVAL, Direction::Reading, 162},  // anything unlisted
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ErrorCodeFor(c.errnum, c.direction), c.code) << c.errnum;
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
  std::string path = ::testing::TempDir() + "morlent-byte-file";
  std::ofstream(path, std::ios::binary) << "12345";
  std::array<unsigned char, 8> buffer{};

  ByteFile file;
  OpenByteFile(file, path);
  ASSERT_TRUE(IsOpen(file));
  EXPECT_EQ(ReadBytes(file, buffer), 5U);
  EXPECT_EQ(TakeFailure(file), 100);  // fewer bytes than asked
  EXPECT_EQ(TakeFailure(file), 0);    // taking it cleared it
  EXPECT_EQ(CloseByteFile(file), 0);
  std::remove(path.c_str());

  ByteFile missing;
  OpenByteFile(missing, path);
  EXPECT_FALSE(IsOpen(missing));
  EXPECT_EQ(ReadBytes(missing, buffer), 0U);  // still attempted, and quiet
  EXPECT_EQ(TakeFailure(missing), 103);       // the later failure replaces the open's
}

}  // namespace
}  // namespace morlent
