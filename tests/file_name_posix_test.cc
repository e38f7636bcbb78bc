#include <gtest/gtest.h>

#include <string_view>

#include "platform/file_name.h"

namespace morlent {
namespace {

TEST(SplitFileName, PosixSeparators) {
  struct Case {
    std::string_view path, dir, name, ext;
  } cases[] = {
      {"C:CUST.X.Y", "", "C:CUST", ".X.Y"},  // a colon is an ordinary byte
      {"a\\b.XG1", "", "a\\b", ".XG1"},      // nor is a backslash a separator in a name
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

}  // namespace
}  // namespace morlent
