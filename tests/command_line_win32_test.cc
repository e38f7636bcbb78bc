#include <gtest/gtest.h>

#include "front/command_line.h"

namespace morlent {
namespace {

TEST(ReadTail, DriveLetterEndsTheDirectory) {
  // C:CUST is the table CUST in the current directory of drive C:, where
  // its index files are both listed and opened.
  Request got;
  ASSERT_EQ(ReadTail(" C:CUST.db s \"L\" o", got, true), Action::Lookup);
  EXPECT_EQ(got.args.TableDir, "C:");
  EXPECT_EQ(got.args.TableName, "CUST");
}

}  // namespace
}  // namespace morlent
