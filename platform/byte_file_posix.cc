#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/byte_file.h"
#include "platform/byte_file_system.h"
#include "platform/error_codes.h"
#include "platform/posix_call.h"

namespace morlent {

namespace {

int Fd(const ByteFile& file) { return static_cast<int>(file.handle); }

// Leaves the code of the failed call pending; memory running out stops the run.
void KeepFailure(ByteFile& file, int errnum) {
  file.pendingFailure = ErrorCodeFor(errnum, Direction::Reading);
  StopIfOutOfMemory(file.pendingFailure);
}

}  // namespace

void OpenByteFile(ByteFile& file, const std::string& path) {
  int fd = RetryOnInterrupt(
      [&] { return open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY); });
  file.handle = fd;
  if (fd == -1) {
    file.handle = kNoHandle;
    KeepFailure(file, errno);
  }
}

long long RegularFileSize(ByteFile& file) {
  if (!IsOpen(file)) {
    file.pendingFailure = kFileNotOpen;
    return -1;
  }
  struct stat info {};
  if (fstat(Fd(file), &info) == -1) {
    KeepFailure(file, errno);
    return -1;
  }
  return S_ISREG(info.st_mode) ? static_cast<long long>(info.st_size) : -1;
}

long long ReadOnce(ByteFile& file, unsigned char* data, std::size_t size) {
  ssize_t n = RetryOnInterrupt([&] { return read(Fd(file), data, size); });
  if (n == -1) {
    KeepFailure(file, errno);
  }
  return n;
}

int CloseByteFile(ByteFile& file) {
  int failed = CloseWithoutRetry(Fd(file));
  file.handle = kNoHandle;
  return failed != 0 ? ErrorCodeFor(failed, Direction::Reading) : 0;
}

}  // namespace morlent
