#include "platform/byte_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/error_codes.h"
#include "platform/runtime.h"

namespace morlent {

void OpenByteFile(ByteFile& file, const std::string& path) {
  file.fd = RetryOnInterrupt(
      [&] { return open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY); });
  if (file.fd == -1) {
    StopIfOutOfMemory(errno);
    file.pendingFailure = ErrorCodeFor(errno, Direction::Reading);
  }
}

bool IsOpen(const ByteFile& file) { return file.fd >= 0; }

long long RegularFileSize(ByteFile& file) {
  if (!IsOpen(file)) {
    file.pendingFailure = kFileNotOpen;
    return -1;
  }
  struct stat info {};
  if (fstat(file.fd, &info) == -1) {
    StopIfOutOfMemory(errno);
    file.pendingFailure = ErrorCodeFor(errno, Direction::Reading);
    return -1;
  }
  return S_ISREG(info.st_mode) ? static_cast<long long>(info.st_size) : -1;
}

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
      StopIfOutOfMemory(errno);
      file.pendingFailure = ErrorCodeFor(errno, Direction::Reading);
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
  int failed = CloseWithoutRetry(file.fd);
  file.fd = -1;
  return failed != 0 ? ErrorCodeFor(failed, Direction::Reading) : 0;
}

}  // namespace morlent
