#include <gtest/gtest.h>

#include "front/command_line.h"

namespace morlent {
namespace {

TEST(ReadTail, DriveLetterEndsTheDirectory) {
  // C:CUST is the table CUST in the current directory of drive C:, where
  // its index files are both listed and opened.
  LookupArgs got;
  ASSERT_TRUE(ReadTail(" C:CUST.db s \"L\" o", got));
  EXPECT_EQ(got.TableDir, "C:");
  EXPECT_EQ(got.TableName, "CUST");
}

}  // namespace
}  // namespace morlent
