#include "platform/file_name.h"

#include <gtest/gtest.h>

#include <string_view>

namespace morlent {
namespace {

TEST(SplitFileName, Parts) {
  struct Case {
    std::string_view path, dir, name, ext;
  } cases[] = {
      {"CUST.XG0", "", "CUST", ".XG0"},
      {"A.B.C", "", "A", ".B.C"},                    // the extension starts at the first dot
      {"CUST.XG0.BAK", "", "CUST", ".XG0.BAK"},      // and is held whole
      {"dir.d/CUST.XG1", "dir.d/", "CUST", ".XG1"},  // a dot in the directory is not the extension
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

}  // namespace
}  // namespace morlent
