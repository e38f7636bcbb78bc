#include "platform/posix_call.h"

#include <unistd.h>

namespace morlent {

int CloseWithoutRetry(int fd) {
  int result = close(fd);
  int saved = errno;
  CheckInterrupt();
  return result == -1 && saved != EINTR ? saved : 0;
}

int WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = RetryOnInterrupt([&] { return write(fd, bytes.data(), bytes.size()); });
    if (n == -1) {
      return errno;
    }
    if (n == 0) {
      return kNothingWritten;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return 0;
}

}  // namespace morlent
