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

}  // namespace

bool OpenListedFile(ByteFile& file, const ListedFile& listed) {
  file.handle = kNoHandle;
  if (listed.kind == EntryKind::NotRegularFile) {
    return false;
  }
  auto folder = static_cast<int>(listed.folder);
  std::string name(listed.name);
  int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
  int fd = -1;
  if (listed.kind == EntryKind::RegularFile) {
    fd = RetryOnInterrupt([&] { return openat(folder, name.c_str(), flags | O_NOFOLLOW); });
  }
  // A link, or a listed file replaced by one since (an index rebuilt and
  // moved into place as a link): looked at, and opened only when it leads
  // to a regular file. What is put in its place between the look and the
  // open is still never read.
  if (fd == -1 && (listed.kind == EntryKind::Unknown || errno == ELOOP)) {
    struct stat info {};
    if (RetryOnInterrupt([&] { return fstatat(folder, name.c_str(), &info, 0); }) == -1) {
      KeepFailure(file);
      return true;
    }
    if (!S_ISREG(info.st_mode)) {
      return false;
    }
    fd = RetryOnInterrupt([&] { return openat(folder, name.c_str(), flags); });
  }
  if (fd == -1) {
    KeepFailure(file);
    return true;
  }
  file.handle = fd;
  return true;
}

long long OpenRegularFileSize(ByteFile& file) {
  struct stat info {};
  if (fstat(Fd(file), &info) == -1) {
    KeepFailure(file);
    return -1;
  }
  return S_ISREG(info.st_mode) ? static_cast<long long>(info.st_size) : -1;
}

long long ReadOnce(ByteFile& file, unsigned char* data, std::size_t size) {
  ssize_t n = RetryOnInterrupt([&] { return read(Fd(file), data, size); });
  if (n == -1) {
    KeepFailure(file);
  }
  return n;
}

}  // namespace morlent
