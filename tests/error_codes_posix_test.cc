#include <gtest/gtest.h>

#include <cerrno>

#include "platform/system.h"

namespace morlent {
namespace {

TEST(ErrorCodeFor, Table) {
  struct Case {
    int errnum;
    Direction direction;
    int code;
  } cases[] = {
      // The rows whose code decides the course of the run, not only the
      // number it reports: EIO by direction; a file or path that is gone
      // (passed over); memory and descriptors running out (a stop);
      // anything else leaves a file's answer unknown, whatever its code.
      {EIO, Direction::Writing, 160},
      {EIO, Direction::Reading, 161},
      {EPIPE, Direction::Writing, 160},  // a pipe whose reader has gone
      {ENOENT, Direction::Reading, 3},
      {ENOTDIR, Direction::Reading, 3},
      {ENAMETOOLONG, Direction::Reading, 3},
      {ELOOP, Direction::Reading, 3},
      {EMFILE, Direction::Reading, 4},
      {ENFILE, Direction::Reading, 4},
      {ENOMEM, Direction::Reading, 8},
      {EACCES, Direction::Writing, 5},
      {ENOSPC, Direction::Writing, 101},
      {ENOTCONN, Direction::Reading, 64},             // a FUSE mount whose server has gone
      {EINVAL, Direction::Reading, 162},              // anything unlisted
      {EINTR, Direction::Reading, kInterruptedCall},  // made again by the caller
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ErrorCodeFor(c.errnum, c.direction), c.code) << c.errnum;
  }
}

}  // namespace
}  // namespace morlent
