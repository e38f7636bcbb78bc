#include "front/print.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "fake_system.h"
#include "platform/error_codes.h"
#include "platform/text_output.h"

namespace morlent {
namespace {

using testing::Call;
using testing::EndOf;

// What a run that looks nothing up writes is strict where it is the run's
// answer (the usage line, the help text) and quiet where it only explains
// a refusal.
TEST(Print, TheAnswerIsStrictTheWordOnARefusalQuiet) {
  const int writeFault = testing::kHostCodes.writeFault;
  struct Case {
    const char* fault;  // what a wrong end would show
    void (*print)();
    std::optional<int> status;
    const char* report;
  } cases[] = {
      {"a usage line a device did not take passed over", [] { PrintUsageLine(); }, kWriteFault,
       "Runtime error 160 at 0002:0001.\r\n"},
      {"help text not written passed over", [] { PrintInformation("morlent\n"); }, kWriteFault,
       "Runtime error 160 at 0002:0005.\r\n"},
      // A line longer than the buffer is written before its line end,
      // which then succeeds.
      {"a help text's failed write lost to the line end after it",
       [] { PrintInformation(std::string(200, 'x') + "\n"); }, kWriteFault,
       "Runtime error 160 at 0002:0005.\r\n"},
      {"a word on a refusal taken for the answer", [] { SayUsageLine(); }, std::nullopt, ""},
      {"a bad option's word taken for the answer", [] { SayBadOption("morlent: no"); },
       std::nullopt, ""},
  };
  for (const Case& c : cases) {
    testing::FakeSystem fake;
    fake.MakeDevice(StandardOutput().handle);
    fake.Fail(Call::WriteSome, 1, writeFault);
    EXPECT_EQ(EndOf(c.print), c.status) << c.fault;
    EXPECT_EQ(fake.WrittenToOutput(), c.report) << c.fault;
  }
}

}  // namespace
}  // namespace morlent
