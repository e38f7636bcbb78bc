#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "front/command_line.h"
#include "platform/command_tail.h"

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

// A drive's colon ends a directory too: C:.. is the parent folder of
// drive C:'s current one, which has no files of a table of its own.
TEST(ParseCommandLine, ADrivesFolderIsNoTable) {
  for (std::string_view line : {"morlent C:.. ascii \"L\" r", "morlent C:. ascii \"L\" r"}) {
    CommandLine command{.arguments = SplitCommandLine(line),
                        .tail = std::string(TailAfterProgramName(line))};
    EXPECT_EQ(ParseCommandLine(command).action, Action::NoLookup) << line;
  }
}

}  // namespace
}  // namespace morlent
