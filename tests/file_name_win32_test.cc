/*
 * Checks the file-name split where a backslash or a drive colon also ends the directory, so
 * C:CUST.X.Y gives C:, CUST.X and .Y.
 */
#include <gtest/gtest.h>

#include <string_view>

#include "file_name_cases.h"
#include "platform/file_name.h"

namespace morlent {
namespace {

TEST(SplitFileName, WindowsSeparators) {
  const testing::SplitCase cases[] = {
      {"C:\\DATA\\CUST.XG0", "C:\\DATA\\", "CUST", ".XG0"},
      {"C:CUST.X.Y", "C:", "CUST.X", ".Y"},  // the drive ends a directory
      {"a/b\\c.d/CUST.XG1", "a/b\\c.d/", "CUST", ".XG1"},
  };
  testing::ExpectSplits(cases);
}

}  // namespace
}  // namespace morlent
