#include <gtest/gtest.h>

#include <string_view>

#include "platform/file_name.h"

namespace morlent {
namespace {

TEST(SplitFileName, WindowsSeparators) {
  struct Case {
    std::string_view path, dir, name, ext;
  } cases[] = {
      {"C:\\DATA\\CUST.XG0", "C:\\DATA\\", "CUST", ".XG0"},
      {"C:CUST.X.Y", "C:", "CUST", ".X.Y"},  // the drive ends a directory
      {"a/b\\c.d/CUST.XG1", "a/b\\c.d/", "CUST", ".XG1"},
  };
  for (const Case& c : cases) {
    FileNameParts parts = SplitFileName(c.path);
    EXPECT_EQ(parts.dir, c.dir) << c.path;
    EXPECT_EQ(parts.name, c.name) << c.path;
    EXPECT_EQ(parts.ext, c.ext) << c.path;
  }
}

}  // namespace
}  // namespace morlent
