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
      {"missing", "none.XG0", Verdict::CannotOpen},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Examine(c.name), c.want) << c.fault;
  }
}

TEST(FailureVerdict, AFileInUseIsNoFileThatFailsToMatch) {
  struct Case {
    const char* fault;  // what a wrong verdict would show
    int failure;
    Verdict otherwise, want;
  } cases[] = {
      {"an index held open without sharing taken for none", kSharingViolation, Verdict::CannotOpen,
       Verdict::InUse},
      {"an index whose bytes are locked taken for none", kLockViolation, Verdict::CannotRead,
       Verdict::InUse},
      {"a denied open taken for one in use", kAccessDenied, Verdict::CannotOpen,
       Verdict::CannotOpen},
      {"a read fault taken for one in use", kReadFault, Verdict::CannotRead, Verdict::CannotRead},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FailureVerdict(c.failure, c.otherwise), c.want) << c.fault;
  }
}

}  // namespace
}  // namespace morlent
