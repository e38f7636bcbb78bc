#include "index/check_index.h"

#include <gtest/gtest.h>

#include <string>

#include "check_index_fixture.h"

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

}  // namespace
}  // namespace morlent
