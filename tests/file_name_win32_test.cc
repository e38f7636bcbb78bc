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

// A colon after the drive names a stream of a file, whose data is the
// file's own; DOS never wrote one. A device with its colon is a device.
TEST(NamesAStream, AColonAfterTheDrive) {
  struct Case {
    std::string_view path;
    bool stream;
  } cases[] = {
      {"C:\\t\\r.txt", false},
      {"C:r.txt", false},  // the current folder of drive C:
      {"\\\\?\\C:\\t\\v1.\\r.txt", false},
      {"CUST.db:x", true},
      {"C:\\t\\CUST.PX::$DATA", true},
      {"\\\\?\\C:\\t\\CUST.db:x", true},
      {"\\\\server\\share\\r:x", true},
      {"NUL:", false},
      {"com1:", false},
      {"C:\\t\\LPT2:", false},
      {"NUL:x", true},
      {"COM0:", true},  // no such device
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NamesAStream(c.path), c.stream) << c.path;
  }
}

}  // namespace
}  // namespace morlent
