#include "platform/calls.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>

#include "fake_system.h"
#include "platform/error_codes.h"

namespace morlent {
namespace {

using testing::Call;
using testing::EndOf;

// A read of the one file of folder d/, by the caller layer.
struct OneRead {
  std::optional<int> ended;
  int code = 0;
};

OneRead ReadOnce(testing::FakeSystem& fake) {
  fake.AddFile("d/", "T.XG0", "bytes");
  ListedFile listed{.listing = kNoHandle, .dir = "d/", .name = "T.XG0", .kind = EntryKind::Unknown};
  SystemHandle handle = kNoHandle;
  bool regular = false;
  EXPECT_EQ(platform::OpenListedFile(listed, handle, regular), 0);
  OneRead read;
  read.ended = EndOf([&] {
    std::array<unsigned char, 8> buffer{};
    std::size_t got = 0;
    read.code = platform::ReadSome(handle, buffer, got);
  });
  (void)platform::CloseHandle(handle, Direction::Reading);
  return read;
}

// A call a signal interrupted is made again, a hundred times at most, and
// never once a keyboard interrupt has come in: then the run ends.
TEST(CallerLayer, AnInterruptedCallIsMadeAgainWithinBounds) {
  std::optional<int> interrupted = testing::kHostCodes.interrupted;
  if (!interrupted) {
    GTEST_SKIP() << "no call of this system is interrupted by a signal";
  }
  struct Case {
    const char* fault;  // what a wrong end would show
    int interruptions;
    bool keyboard;
    std::optional<int> ended;
    int code;
    int reads;
  } cases[] = {
      {"a call interrupted once taken for failed", 1, false, std::nullopt, 0, 2},
      {"a call interrupted for ever made for ever", 200, false, std::nullopt, kGeneralFailure, 101},
      {"Ctrl-C waiting for the retries", 200, true, kInterruptStatus, 0, 1},
  };
  for (const Case& c : cases) {
    testing::FakeSystem fake;
    for (int nth = 1; nth <= c.interruptions; ++nth) {
      fake.Fail(Call::ReadSome, nth, *interrupted);
    }
    if (c.keyboard) {
      fake.Before(Call::ReadSome, 1, [&] { fake.interrupted = true; });
    }
    OneRead read = ReadOnce(fake);
    EXPECT_EQ(read.ended, c.ended) << c.fault;
    EXPECT_EQ(read.code, c.code) << c.fault;
    EXPECT_EQ(fake.Calls(Call::ReadSome), c.reads) << c.fault;
  }
}

// A keyboard interrupt that comes in while a call that does not wait is
// made again ends the run there, as at any step, never as that call's
// failure.
TEST(CallerLayer, CtrlCDuringTheRetriesOfALookEndsTheRun) {
  std::optional<int> interrupted = testing::kHostCodes.interrupted;
  if (!interrupted) {
    GTEST_SKIP() << "no call of this system is interrupted by a signal";
  }
  testing::FakeSystem fake;
  for (int nth = 1; nth <= 200; ++nth) {
    fake.Fail(Call::DescribeOpenFile, nth, *interrupted);
  }
  fake.Before(Call::DescribeOpenFile, 2, [&] { fake.interrupted = true; });
  OpenFileFacts facts;
  int code = 0;
  EXPECT_EQ(EndOf([&] { code = platform::DescribeOpenFile(kNoHandle, facts); }), kInterruptStatus)
      << "ended with the code " << code;
  EXPECT_EQ(fake.Calls(Call::DescribeOpenFile), 2);
}

// A close a signal interrupted has closed all the same: it is neither
// made again nor a failure.
TEST(CallerLayer, AnInterruptedCloseHasClosed) {
  std::optional<int> interrupted = testing::kHostCodes.interrupted;
  if (!interrupted) {
    GTEST_SKIP() << "no call of this system is interrupted by a signal";
  }
  testing::FakeSystem fake;
  fake.AddFile("d/", "T.XG0", "bytes");
  ListedFile listed{.listing = kNoHandle, .dir = "d/", .name = "T.XG0", .kind = EntryKind::Unknown};
  SystemHandle handle = kNoHandle;
  bool regular = false;
  ASSERT_EQ(platform::OpenListedFile(listed, handle, regular), 0);
  fake.Fail(Call::CloseHandle, 1, *interrupted);
  EXPECT_EQ(platform::CloseHandle(handle, Direction::Reading), 0);
  EXPECT_EQ(fake.Calls(Call::CloseHandle), 1);
  EXPECT_EQ(fake.OpenHandles(), 0U);
}

// The result file's open can wait for ever (a FIFO without a reader): a
// keyboard interrupt that came in before it ends the run without it.
TEST(CallerLayer, AnInterruptBeforeTheResultsOpenEndsTheRunFirst) {
  testing::FakeSystem fake;
  fake.AddFolder("out/");
  SystemHandle folder = kNoHandle;
  ASSERT_EQ(platform::OpenFolder("out/", folder), 0);
  fake.interrupted = true;
  OpenedForWriting opened;
  EXPECT_EQ(EndOf([&] { (void)platform::OpenForWriting(folder, "out/", "r.txt", opened); }),
            kInterruptStatus);
  EXPECT_EQ(fake.Calls(Call::OpenForWriting), 0);
  EXPECT_FALSE(fake.File("out/r.txt"));
}

}  // namespace
}  // namespace morlent
