#include <gtest/gtest.h>

#include <cerrno>
#include <string_view>

#include "front/command_line.h"
#include "platform/error_codes.h"
#include "platform/file_name.h"

namespace morlent {
namespace {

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

TEST(ReadTail, DriveLetterIsPartOfTheName) {
  // Linux has no drives: "C:" is two bytes of a name.
  LookupArgs got;
  ASSERT_TRUE(ReadTail(" C:CUST s \"L\" o", got));
  EXPECT_EQ(got.TableDir, "");
  EXPECT_EQ(got.TableName, "C:CUST");
}

}  // namespace
}  // namespace morlent
