#include <gtest/gtest.h>

#include "front/command_line.h"

namespace morlent {
namespace {

TEST(ReadTail, DriveLetterIsPartOfTheName) {
  // Linux has no drives: "C:" is two bytes of a name.
  LookupArgs got;
  ASSERT_TRUE(ReadTail(" C:CUST s \"L\" o", got));
  EXPECT_EQ(got.TableDir, "");
  EXPECT_EQ(got.TableName, "C:CUST");
}

}  // namespace
}  // namespace morlent
