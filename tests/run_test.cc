#include "platform/run.h"

#include <gtest/gtest.h>

namespace morlent {
namespace {

TEST(RunErrorReport, Format) {
  EXPECT_EQ(FormatRunErrorReport(3, Place{0x00020002}).View(),
            "Runtime error 003 at 0002:0002.\r\n");
  EXPECT_EQ(FormatRunErrorReport(162, Place{0x00030001}).View(),
            "Runtime error 162 at 0003:0001.\r\n");
}

}  // namespace
}  // namespace morlent
