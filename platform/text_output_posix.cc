#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/error_codes.h"
#include "platform/posix_call.h"
#include "platform/text_output_system.h"

namespace morlent {

const std::string_view kSystemLineEnd = "\n";

namespace {

// A descriptor closed at start is opened on /dev/null, so that no file the
// run opens can take its number; true when it was closed.
bool ReopenIfClosed(int fd) {
  if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) {
    return false;
  }
  // Opening returns the lowest free descriptor, which is fd itself: the
  // descriptors below it are open already.
  (void)open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
  return true;
}

}  // namespace

void TakeStandardFiles() {
  for (int fd = 0; fd < 3; ++fd) {
    if (ReopenIfClosed(fd) && fd == STDOUT_FILENO) {
      StandardOutput().handle = kNoHandle;
    }
  }
}

TextFile& StandardOutput() {
  static TextFile output{.handle = STDOUT_FILENO};
  return output;
}

TextFile& StandardError() {
  static TextFile error{.handle = STDERR_FILENO};
  return error;
}

FileKind AskFileKind(const TextFile& file) {
  struct stat info {};
  if (file.handle == kNoHandle) {
    return FileKind::CharacterDevice;
  }
  if (fstat(static_cast<int>(file.handle), &info) != 0) {
    return FileKind::Other;
  }
  return S_ISCHR(info.st_mode)   ? FileKind::CharacterDevice
         : S_ISREG(info.st_mode) ? FileKind::DiskFile
                                 : FileKind::Other;
}

int CreateText(TextFile& file, const std::string& path) {
  int fd = RetryOnInterrupt([&] {
    return open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0666);
  });
  if (fd == -1) {
    return ErrorCodeFor(errno, Direction::Writing);
  }
  file = TextFile{.handle = fd};
  return 0;
}

int WriteWhole(TextFile& file, std::string_view text) {
  while (!text.empty()) {
    ssize_t n = RetryOnInterrupt(
        [&] { return write(static_cast<int>(file.handle), text.data(), text.size()); });
    if (n == -1) {
      return ErrorCodeFor(errno, Direction::Writing);
    }
    if (n == 0) {
      return kNothingTaken;
    }
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  return 0;
}

int WriteForPeople(TextFile& file, std::string_view utf8, int /*codePage*/) {
  return WriteUnbuffered(file, utf8);
}

}  // namespace morlent
