#include "platform/byte_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/error_codes.h"
#include "platform/runtime.h"

namespace morlent {

void OpenByteFile(ByteFile& file, const std::string& path) {
  file.fd = RetryOnInterrupt(
      [&] { return open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY); });
  if (file.fd == -1) {
    file.pendingFailure = ErrorCodeFor(errno, IoStep::Open);
  }
}

bool IsOpen(const ByteFile& file) { return file.fd >= 0; }

std::size_t ReadBytes(ByteFile& file, std::span<unsigned char> buffer) {
  if (!IsOpen(file)) {
    file.pendingFailure = kFileNotOpen;
    return 0;
  }
  std::size_t got = 0;
  while (got < buffer.size()) {
    ssize_t n =
        RetryOnInterrupt([&] { return read(file.fd, buffer.data() + got, buffer.size() - got); });
    if (n == -1) {
      file.pendingFailure = ErrorCodeFor(errno, IoStep::Read);
      return got;
    }
    if (n == 0) {
      break;
    }
    got += static_cast<std::size_t>(n);
  }
  if (got < buffer.size()) {
    file.pendingFailure = kShortRead;
  }
  return got;
}

int TakeFailure(ByteFile& file) {
  int code = file.pendingFailure;
  file.pendingFailure = 0;
  return code;
}

int CloseByteFile(ByteFile& file) {
  // Never retried: the descriptor is released whatever close returns.
  int result = close(file.fd);
  int saved = errno;
  CheckInterrupt();
  file.fd = -1;
  return result == -1 && saved != EINTR ? ErrorCodeFor(saved, IoStep::Close) : 0;
}

}  // namespace morlent
