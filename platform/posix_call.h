// The helpers every POSIX platform file uses around its system calls: the
// shared ones of system_call.h, and the retry after an interrupted call.
#pragma once

#include <cerrno>

#include "platform/run.h"
#include "platform/system_call.h"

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

}  // namespace morlent
