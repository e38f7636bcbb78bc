#include "platform/posix_call.h"

#include <unistd.h>

namespace morlent {

int LastErrorCode(Direction direction) {
  int saved = errno;
  CheckInterrupt();
  return ErrorCodeFor(saved, direction);
}

int CloseSystemHandle(SystemHandle& handle, Direction direction) {
  int result = close(static_cast<int>(handle));
  int saved = errno;
  handle = kNoHandle;
  CheckInterrupt();
  // EINTR is no failure: the descriptor is closed all the same.
  return result == -1 && saved != EINTR ? ErrorCodeFor(saved, direction) : 0;
}

}  // namespace morlent
