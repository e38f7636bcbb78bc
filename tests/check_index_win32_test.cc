#include <gtest/gtest.h>

#include "check_index_fixture.h"
#include "header_fixture.h"
#include "index/check_index.h"
#include "platform/system.h"
#include "platform/system_win32.h"

namespace morlent {
namespace {

// What each failure of an open or a read says of a candidate, from the
// system's own code through its error table: only a file that is gone is
// no file; a file in use, a denied access, a drive or share that failed
// leave the answer unknown.
TEST(FailureVerdict, SystemCodes) {
  struct Case {
    DWORD error;
    Verdict want;
  } cases[] = {
      {ERROR_FILE_NOT_FOUND, Verdict::Gone},
      {ERROR_PATH_NOT_FOUND, Verdict::Gone},
      {ERROR_SHARING_VIOLATION, Verdict::InUse},
      {ERROR_LOCK_VIOLATION, Verdict::InUse},
      {ERROR_ACCESS_DENIED, Verdict::CannotRead},
      {ERROR_NOT_READY, Verdict::CannotRead},            // 21
      {ERROR_BAD_NETPATH, Verdict::CannotRead},          // 53
      {ERROR_UNEXP_NET_ERR, Verdict::CannotRead},        // 59
      {ERROR_NETNAME_DELETED, Verdict::CannotRead},      // 64
      {ERROR_SEM_TIMEOUT, Verdict::CannotRead},          // 121
      {ERROR_NETWORK_UNREACHABLE, Verdict::CannotRead},  // 1231
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FailureVerdict(ErrorCodeFor(static_cast<int>(c.error), Direction::Reading),
                             Verdict::CannotRead),
              c.want)
        << c.error;
  }
}

using testing::CheckIndexFileTest;

DWORD WINAPI EveryFileADevice(HANDLE /*handle*/) { return FILE_TYPE_CHAR; }

// A listed name that leads to a device (a link to \\.\COM1) is no file,
// and is never read.
TEST_F(CheckIndexFileTest, AListedNameThatLeadsToADeviceIsNoFile) {
  Write("dev.XG0", 2048);
  Win32Calls saved = TheWin32Calls();
  TheWin32Calls().getFileType = EveryFileADevice;
  Verdict verdict = Examine("dev.XG0");
  TheWin32Calls() = saved;
  EXPECT_EQ(verdict, Verdict::NotRegularFile);
}

}  // namespace
}  // namespace morlent
