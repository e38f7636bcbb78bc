#include "platform/posix_call.h"

#include <unistd.h>

namespace morlent {

int CloseWithoutRetry(int fd) {
  int result = close(fd);
  int saved = errno;
  CheckInterrupt();
  return result == -1 && saved != EINTR ? saved : 0;
}

}  // namespace morlent
