#include <gtest/gtest.h>

#include "platform/system.h"
#include "platform/system_win32.h"

namespace morlent {
namespace {

TEST(ErrorCodeFor, WindowsCodes) {
  struct Case {
    int error;
    int code;
  } cases[] = {
      {ERROR_INVALID_FUNCTION, 1},  // the DOS codes pass through, from the first
      {ERROR_FILE_NOT_FOUND, 2},
      {ERROR_PATH_NOT_FOUND, 3},
      {ERROR_ACCESS_DENIED, 5},
      {ERROR_NO_MORE_FILES, 18},
      {ERROR_SHARING_VIOLATION, 32},
      {ERROR_LOCK_VIOLATION, 33},
      {ERROR_INVALID_NAME, 123},
      {ERROR_NOT_ENOUGH_MEMORY, 8},
      {255, 255},                  // the last that passes through
      {18, 18},                    // the one before the critical errors
      {ERROR_WRITE_PROTECT, 150},  // the critical errors, 19 to 31
      {ERROR_NOT_READY, 152},
      {ERROR_GEN_FAILURE, 162},  // 31
      {ERROR_DISK_FULL, 101},    // a full disk, by either code
      {ERROR_HANDLE_DISK_FULL, 101},
      {ERROR_OUTOFMEMORY, 8},           // out of memory stops the run, by either code
      {ERROR_NETWORK_UNREACHABLE, 53},  // a share out of reach, as its path not found
      {ERROR_HOST_UNREACHABLE, 53},
      {ERROR_OPERATION_ABORTED, 162},  // anything from 256 on
      {256, 162},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ErrorCodeFor(c.error, Direction::Reading), c.code) << c.error;
    EXPECT_EQ(ErrorCodeFor(c.error, Direction::Writing), c.code) << c.error;
  }
}

}  // namespace
}  // namespace morlent
