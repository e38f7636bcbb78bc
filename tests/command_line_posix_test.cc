#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "front/command_line.h"

namespace morlent {
namespace {

TEST(ReadTail, DriveLetterIsPartOfTheName) {
  // Linux has no drives: "C:" is two bytes of a name.
  Request got;
  ASSERT_EQ(ReadTail(" C:CUST s \"L\" o", got, false), Action::Lookup);
  EXPECT_EQ(got.args.TableDir, "");
  EXPECT_EQ(got.args.TableName, "C:CUST");
}

// A program may be started with no argument at all, not even its name
// (an execve with an empty list): that is a command line of no item.
TEST(TakeCommandLine, ArgumentsAfterTheProgramsName) {
  char name[] = "morlent";
  char table[] = "CUST";
  char* none[] = {nullptr};
  char* named[] = {name, nullptr};
  char* two[] = {name, table, table, nullptr};
  EXPECT_EQ(TakeCommandLine(0, none).arguments, std::vector<std::string>{});
  EXPECT_EQ(TakeCommandLine(1, named).arguments, std::vector<std::string>{});
  EXPECT_EQ(TakeCommandLine(3, two).arguments, (std::vector<std::string>{"CUST", "CUST"}));
  EXPECT_EQ(TakeCommandLine(3, two).tail, std::nullopt);
}

}  // namespace
}  // namespace morlent
