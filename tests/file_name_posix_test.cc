#include <gtest/gtest.h>

#include <string_view>

#include "file_name_cases.h"
#include "platform/file_name.h"

namespace morlent {
namespace {

TEST(SplitFileName, PosixSeparators) {
  const testing::SplitCase cases[] = {
      {"C:CUST.X.Y", "", "C:CUST.X", ".Y"},  // a colon is an ordinary byte
      {"a\\b.XG1", "", "a\\b", ".XG1"},      // nor is a backslash a separator in a name
  };
  testing::ExpectSplits(cases);
}

TEST(SystemPath, BackslashBecomesSlash) {
  EXPECT_EQ(SystemPath("data\\sub/CUST"), "data/sub/CUST");
}

}  // namespace
}  // namespace morlent
