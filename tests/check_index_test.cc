#include "index/check_index.h"

#include <gtest/gtest.h>

#include <string>

#include "check_index_fixture.h"
#include "platform/error_codes.h"

namespace morlent {
namespace {

using testing::CheckIndexFileTest;

TEST_F(CheckIndexFileTest, Verdicts) {
  struct Case {
    const char* fault;  // what a wrong verdict would show
    std::string name;
    Verdict want;
  } cases[] = {
      {"a block of exactly 2048 bytes is read in full", Write("exact.XG0", 2048),
       Verdict::MatchedForward},
      {"bytes past the block do not matter", Write("long.XG0", 4096), Verdict::MatchedForward},
      {"one byte short", Write("short.XG0", 2047), Verdict::TooShort},
      {"empty", Write("empty.XG0", 0), Verdict::TooShort},
      {"gone since the listing, taken for one not judged", "none.XG0", Verdict::Gone},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Examine(c.name), c.want) << c.fault;
  }
}

// Only a file that is gone is no file; any other failure leaves its answer
// unknown. The system's own codes reach here through its error table
// (ErrorCodeFor.Table).
TEST(FailureVerdict, OnlyAFileThatIsGoneIsNoFile) {
  struct Case {
    const char* fault;  // what a wrong verdict would show
    int failure;
    Verdict unknown, want;
  } cases[] = {
      {"a file removed since the listing taken for one not judged", kFileNotFound,
       Verdict::CannotOpen, Verdict::Gone},
      {"a dangling link, or a path gone, taken for one not judged", kPathNotFound,
       Verdict::CannotOpen, Verdict::Gone},
      {"an index held open without sharing taken for none", kSharingViolation, Verdict::CannotOpen,
       Verdict::InUse},
      {"an index whose bytes are locked taken for none", kLockViolation, Verdict::CannotRead,
       Verdict::InUse},
      {"a denied open taken for no index", kAccessDenied, Verdict::CannotOpen, Verdict::CannotOpen},
      {"a read fault taken for no index", kReadFault, Verdict::CannotRead, Verdict::CannotRead},
      {"a share that dropped taken for no index", kNetworkNameGone, Verdict::CannotRead,
       Verdict::CannotRead},
      {"a host that cannot be reached taken for no index", kBadNetworkPath, Verdict::CannotOpen,
       Verdict::CannotOpen},
      {"a time-out taken for no index", kTimedOut, Verdict::CannotRead, Verdict::CannotRead},
      {"a drive not ready taken for no index", kDriveNotReady, Verdict::CannotOpen,
       Verdict::CannotOpen},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FailureVerdict(c.failure, c.unknown), c.want) << c.fault;
  }
}

}  // namespace
}  // namespace morlent
