#include "index/check_index.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "check_index_fixture.h"
#include "fake_system.h"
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

// What the check makes of a listed file, by what the system says of it:
// only a regular file is ever read, and nothing is left open.
TEST(CheckIndexFile, WhatTheSystemSaysOfTheFile) {
  using testing::Call;
  const testing::HostCodes& host = testing::kHostCodes;
  struct Case {
    const char* fault;  // what a wrong verdict would show
    bool regular;       // a regular file, else a directory or a device
    EntryKind listed;
    bool removed;  // since the listing
    Call call;
    int code;  // planted at the first call: 0 none, -1 one the host does not have
    Verdict want;
  } cases[] = {
      {"a listed index file not read", true, EntryKind::RegularFile, false, Call::ReadSome, 0,
       Verdict::MatchedForward},
      {"a link to an index file not followed", true, EntryKind::Unknown, false, Call::ReadSome, 0,
       Verdict::MatchedForward},
      {"a directory listed as one opened", false, EntryKind::NotRegularFile, false, Call::ReadSome,
       0, Verdict::NotRegularFile},
      {"a link to a device read", false, EntryKind::Unknown, false, Call::ReadSome, 0,
       Verdict::NotRegularFile},
      {"a device put in a listed file's place read", false, EntryKind::RegularFile, false,
       Call::ReadSome, 0, Verdict::NotRegularFile},
      {"a file removed since the listing taken for one not judged", true, EntryKind::RegularFile,
       true, Call::ReadSome, 0, Verdict::Gone},
      {"a denied open taken for no index", true, EntryKind::RegularFile, false,
       Call::OpenListedFile, host.accessDenied, Verdict::CannotOpen},
      {"a file held without sharing taken for no index", true, EntryKind::RegularFile, false,
       Call::OpenListedFile, host.sharingViolation.value_or(-1), Verdict::InUse},
      {"locked bytes taken for no index", true, EntryKind::RegularFile, false, Call::ReadSome,
       host.lockViolation.value_or(-1), Verdict::InUse},
      {"a read fault taken for no index", true, EntryKind::RegularFile, false, Call::ReadSome,
       host.ioFailure, Verdict::CannotRead},
      {"a share gone taken for a file gone", true, EntryKind::RegularFile, false, Call::ReadSome,
       host.networkGone, Verdict::CannotRead},
      // Once opened, the file was there: a network or FUSE file system may
      // answer a read or a size with any code.
      {"a read that says not found after the open taken for a file gone", true,
       EntryKind::RegularFile, false, Call::ReadSome, host.fileNotFound, Verdict::CannotRead},
      {"a size that says no path after the open taken for a file gone", true,
       EntryKind::RegularFile, false, Call::SizeIfRegularFile, host.pathNotFound,
       Verdict::CannotRead},
  };
  const std::string block = testing::IndexFileBytes("By City");
  for (const Case& c : cases) {
    if (c.code == -1) {
      continue;  // no such failure on this system
    }
    testing::FakeSystem fake;
    if (c.regular) {
      fake.AddFile("d/", "T.XG0", block, c.listed);
    } else {
      fake.AddOther("d/", "T.XG0", c.listed);
    }
    if (c.removed) {
      fake.Remove("d/T.XG0");
    }
    if (c.code != 0) {
      fake.Fail(c.call, 1, c.code);
    }
    ListedFile listed{.listing = kNoHandle, .dir = "d/", .name = "T.XG0", .kind = c.listed};
    EXPECT_EQ(CheckIndexFile(listed, "ASCII", "BY CITY").verdict, c.want) << c.fault;
    if (!c.regular) {
      EXPECT_EQ(fake.Calls(Call::ReadSome), 0) << c.fault << ": read";
    }
    EXPECT_EQ(fake.OpenHandles(), 0U) << c.fault << ": a handle left open";
  }
}

// A file that ends before the size the system gave for it changed while it
// was read: its answer is unknown, never "shorter than 2048 bytes".
TEST(CheckIndexFile, AFileThatEndsBeforeItsSizeIsUnknown) {
  testing::FakeSystem fake;
  fake.AddFile("d/", "T.XG0", testing::IndexFileBytes("By City"));
  fake.ShortRead(2, 0);  // after a first piece, the end of the file
  fake.ShortRead(1, 100);
  ListedFile listed{
      .listing = kNoHandle, .dir = "d/", .name = "T.XG0", .kind = EntryKind::RegularFile};
  IndexFileJudgement judgement = CheckIndexFile(listed, "ASCII", "BY CITY");
  EXPECT_EQ(judgement.verdict, Verdict::CannotRead);
  EXPECT_EQ(judgement.failure, kReadFault);
}

}  // namespace
}  // namespace morlent
