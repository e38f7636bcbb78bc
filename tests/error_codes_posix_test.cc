#include <gtest/gtest.h>

#include <cerrno>

#include "platform/error_codes.h"

namespace morlent {
namespace {

TEST(ErrorCodeFor, Table) {
  struct Case {
    int errnum;
    Direction direction;
    int code;
  } cases[] = {
      {EIO, Direction::Writing, 160},  // EIO follows the file's direction
      {EIO, Direction::Reading, 161},
      {EPIPE, Direction::Writing, 160},  // a pipe whose reader has gone
      {ENOENT, Direction::Writing, 3},
      {ENOSPC, Direction::Writing, 101},
      {EINVAL, Direction::Reading, 162},  // anything unlisted
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ErrorCodeFor(c.errnum, c.direction), c.code) << c.errnum;
  }
}

}  // namespace
}  // namespace morlent
