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
      {EIO, Direction::Writing, 160},  // EIO follows the file's direction
      {EIO, Direction::Reading, 161},
      {EPIPE, Direction::Writing, 160},  // a pipe whose reader has gone
      // Every other entry, the same in both directions.
      {ENOENT, Direction::Writing, 3},
      {ENOTDIR, Direction::Reading, 3},
      {ENAMETOOLONG, Direction::Writing, 3},
      {ELOOP, Direction::Reading, 3},
      {EMFILE, Direction::Reading, 4},
      {ENFILE, Direction::Writing, 4},
      {EACCES, Direction::Writing, 5},
      {EPERM, Direction::Reading, 5},
      {EISDIR, Direction::Writing, 5},
      {ETXTBSY, Direction::Writing, 5},
      {EBADF, Direction::Writing, 6},
      {ENOMEM, Direction::Reading, 8},
      {ENOSPC, Direction::Writing, 101},
      {EDQUOT, Direction::Writing, 101},
      {EFBIG, Direction::Writing, 101},
      {EROFS, Direction::Writing, 150},
      {ENXIO, Direction::Writing, 152},
      {ENODEV, Direction::Reading, 152},
      {ENOMEDIUM, Direction::Reading, 152},
      {EHOSTDOWN, Direction::Reading, 53},  // network file systems
      {ENETUNREACH, Direction::Reading, 53},
      {ECONNRESET, Direction::Reading, 59},
      {EREMOTEIO, Direction::Reading, 59},
      {ESTALE, Direction::Reading, 64},
      {ENOTCONN, Direction::Reading, 64},  // a FUSE mount whose server has gone
      {ETIMEDOUT, Direction::Reading, 121},
      {EINVAL, Direction::Reading, 162},  // anything unlisted
      {EINTR, Direction::Reading, 162},   // a call interrupted too often
  };
  for (const Case& c : cases) {
    EXPECT_EQ(kHostSystem.errorCodeFor(c.errnum, c.direction), c.code) << c.errnum;
  }
}

}  // namespace
}  // namespace morlent
