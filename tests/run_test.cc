#include "platform/run.h"

#include <gtest/gtest.h>

#include <optional>

#include "escape_form.h"
#include "fake_system.h"
#include "platform/error_codes.h"
#include "platform/text_output.h"

namespace morlent {
namespace {

using testing::Call;

TEST(RunErrorReport, Format) {
  EXPECT_EQ(FormatRunErrorReport(3, Place{0x00020002}).View(),
            "Runtime error 003 at 0002:0002.\r\n");
  EXPECT_EQ(FormatRunErrorReport(162, Place{0x00030001}).View(),
            "Runtime error 162 at 0003:0001.\r\n");
}

// Every end of a run: what standard output and standard error are left
// with, and the status.
TEST(EndRun, EveryEnd) {
  const int writeFault = testing::kHostCodes.writeFault;
  struct Case {
    const char* fault;  // what a wrong end would show
    int failingWrite;   // 0: none; -1: every one
    std::size_t taken;  // by the first write, when it takes part of the text
    bool device;        // standard output is a character device
    int status;
    const char* output;
    const char* error;
    bool closeFails = false;  // standard output's close, as a deferred error shows
  } cases[] = {
      {"the line held back", 0, 99, false, 0, "line\r\n", ""},
      {"the rest of a write that took part lost", 0, 2, false, 0, "line\r\n", ""},
      {"a write that took nothing taken for one that took all", 0, 0, false, kDiskWriteError,
       "Runtime error 101 at 0001:0001.\r\n", ""},
      // A device that takes fewer bytes than asked has not failed.
      {"a device that took nothing taken for a full disk", 0, 0, true, 0, "", ""},
      {"a failed write of standard output passed over", 1, 99, false, kWriteFault,
       "Runtime error 160 at 0001:0001.\r\n", ""},
      {"the report lost with standard output", -1, 99, false, kWriteFault, "",
       "Runtime error 160 at 0001:0001.\r\n"},
      // The text reached the system, but not the file: the report goes to
      // standard error, which is still open.
      {"a failed close of standard output passed over", 0, 99, false, kWriteFault, "line\r\n",
       "Runtime error 160 at 0001:0001.\r\n", true},
  };
  for (const Case& c : cases) {
    testing::FakeSystem fake;
    if (c.device) {
      fake.MakeDevice(StandardOutput().handle);
    }
    if (c.failingWrite > 0) {
      fake.Fail(Call::WriteSome, c.failingWrite, writeFault);
    } else if (c.failingWrite < 0) {
      fake.Fail(Call::WriteSome, 1, writeFault);
      fake.Fail(Call::WriteSome, 2, writeFault);
    }
    fake.ShortWrite(1, c.taken);
    if (c.closeFails) {
      fake.Fail(Call::CloseHandle, 1, writeFault);
    }
    ASSERT_EQ(WriteText(StandardOutput(), "line\r\n"), 0);
    EXPECT_EQ(testing::EndOf([] { EndRun(0); }), c.status) << c.fault;
    EXPECT_EQ(fake.WrittenToOutput(), c.output) << c.fault;
    EXPECT_EQ(fake.WrittenTo(StandardError().handle), c.error) << c.fault;
  }
}

TEST(CheckInterrupt, EndsTheRunAtOnceWithoutWritingToAPipe) {
  testing::FakeSystem fake;
  fake.Fail(Call::InterruptArrived, 1);
  ASSERT_EQ(WriteText(StandardOutput(), "line\r\n"), 0);
  EXPECT_EQ(testing::EndOf([] { CheckInterrupt(); }), kInterruptStatus);
  EXPECT_EQ(fake.WrittenToOutput(), "");
}

// A disk file never waits for a reader: what it holds is written first,
// were it one byte.
TEST(CheckInterrupt, WritesWhatADiskFileHolds) {
  testing::FakeSystem fake;
  fake.MakeDiskFile(StandardOutput().handle);
  fake.Fail(Call::InterruptArrived, 1);
  ASSERT_EQ(WriteText(StandardOutput(), "x"), 0);
  EXPECT_EQ(testing::EndOf([] { CheckInterrupt(); }), kInterruptStatus);
  EXPECT_EQ(fake.WrittenToOutput(), "x");
}

// Text for people goes to a console as it is, whatever the page; elsewhere
// it is written in the page.
TEST(WriteForPeople, AConsoleTakesTheTextAsItIs) {
  testing::FakeSystem fake;
  fake.MakeConsole(StandardError().handle);
  EXPECT_EQ(WriteForPeople(StandardError(), "Caf\xc3\xa9\n", 850), 0);
  EXPECT_EQ(fake.ShownOn(StandardError().handle), "Caf\xc3\xa9\n");
  EXPECT_EQ(fake.WrittenTo(StandardError().handle), "");
}

// Elsewhere it goes out in the page (as Windows writes it to a file or a
// pipe), each character the page lacks as the bytes it is made of.
TEST(WriteForPeople, ElsewhereTheTextIsWrittenInThePage) {
  testing::FakeSystem fake;
  fake.peoplesPage = 850;
  EXPECT_EQ(WriteForPeople(StandardError(), "\xc3\xa9t\xc3\xa9 \xe2\x82\xac\n", 850), 0);
  EXPECT_EQ(fake.WrittenTo(StandardError().handle),
            "\x82t\x82 " + InSystemEscapes("\\342\\202\\254") + "\n");
}

}  // namespace
}  // namespace morlent
