// The helpers every POSIX platform file uses around its system calls: the
// shared ones of system_call.h, and the retry after an interrupted call.
#pragma once

#include <cerrno>
#include <utility>

#include "platform/run.h"
#include "platform/system_call.h"

namespace morlent {

// Runs a system call, again after EINTR, unless the run is being interrupted.
// failed is what the call returns when it fails: -1, or a null pointer.
template <class Call, class Result = decltype(std::declval<Call>()())>
Result RetryOnInterrupt(Call call, Result failed = Result(-1)) {
  for (;;) {
    Result result = call();
    int saved = errno;
    CheckInterrupt();
    if (result == failed && saved == EINTR) {
      continue;
    }
    errno = saved;
    return result;
  }
}

}  // namespace morlent
