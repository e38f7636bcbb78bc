// The helpers every POSIX platform file uses around its system calls: the
// retry after an interrupted call, the one close, the one write loop.
#pragma once

#include <cerrno>
#include <cstddef>
#include <string_view>

#include "platform/run.h"

namespace morlent {

// Runs a system call, again after EINTR, unless the run is being interrupted.
template <class Call>
auto RetryOnInterrupt(Call call) {
  for (;;) {
    auto result = call();
    int saved = errno;
    CheckInterrupt();
    if (result == -1 && saved == EINTR) {
      continue;
    }
    errno = saved;
    return result;
  }
}

// Closes fd once: close is never retried, since the descriptor is released
// whatever it returns. 0, or the error number (EINTR is no failure).
int CloseWithoutRetry(int fd);

// A write that stored nothing although it did not fail.
inline constexpr int kNothingWritten = -1;

// Writes all of bytes to fd: 0, the error number of the write that failed,
// or kNothingWritten.
int WriteAll(int fd, std::string_view bytes);

}  // namespace morlent
