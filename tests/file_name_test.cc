#include "platform/file_name.h"

#include <gtest/gtest.h>

#include <string_view>

#include "file_name_cases.h"

namespace morlent {
namespace {

TEST(SplitFileName, Parts) {
  const testing::SplitCase cases[] = {
      {"CUST.XG0", "", "CUST", ".XG0"},
      {"A.B.C", "", "A.B", ".C"},              // the extension starts at the last dot
      {"cust.v2.XG1", "", "cust.v2", ".XG1"},  // so a name may hold dots
      {"CUST.XG0.BAK", "", "CUST.XG0", ".BAK"},
      {"dir.d/CUST.XG1", "dir.d/", "CUST", ".XG1"},  // a dot in the directory is not the extension
      {"NOEXT", "", "NOEXT", ""},
      {"/", "/", "", ""},
      {"", "", "", ""},
      {"averyverylongname.withalongext", "", "averyverylongname", ".withalongext"},
  };
  testing::ExpectSplits(cases);
}

// A colon after the drive names a stream of a file where a colon ends a
// folder (Windows), whose data is the file's own; DOS never wrote one. A
// device with its colon is a device.
TEST(NamesAStream, AColonAfterTheDrive) {
  constexpr std::string_view kWindows = "\\/:";
  struct Case {
    std::string_view path;
    bool stream;
  } cases[] = {
      {"C:\\t\\r.txt", false},
      {"C:r.txt", false},  // the current folder of drive C:
      {"C:", false},
      {"\\\\?\\C:\\t\\v1.\\r.txt", false},
      {"\\\\.\\C:\\t\\r.txt", false},
      {"CUST.db:x", true},
      {"C:\\t\\CUST.PX::$DATA", true},
      {"\\\\?\\C:\\t\\CUST.db:x", true},
      {"\\\\server\\share\\r:x", true},
      {"NUL:", false},
      {"con:", false},
      {"PRN:", false},
      {"aux:", false},
      {"com1:", false},
      {"C:\\t\\LPT9:", false},
      {"NUL:x", true},
      {"COM0:", true},  // no such device
      {"COM10:", true},
      {"NULL:", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NamesAStream(c.path, kWindows), c.stream) << c.path;
  }
  EXPECT_FALSE(NamesAStream("CUST.db:x", "/"));  // a colon is a name's byte on Linux
}

}  // namespace
}  // namespace morlent
