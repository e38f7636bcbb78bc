#include <gtest/gtest.h>

#include "front/command_line.h"

namespace morlent {
namespace {

TEST(ReadTail, DriveLetterIsPartOfTheName) {
  // Linux has no drives: "C:" is two bytes of a name.
  Request got;
  ASSERT_EQ(ReadTail(" C:CUST s \"L\" o", got), Action::Lookup);
  EXPECT_EQ(got.args.TableDir, "");
  EXPECT_EQ(got.args.TableName, "C:CUST");
}

}  // namespace
}  // namespace morlent
