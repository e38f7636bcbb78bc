// The helpers every POSIX platform file uses around its system calls: the
// retry after an interrupted call and the one close.
#pragma once

#include <cerrno>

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

}  // namespace morlent
