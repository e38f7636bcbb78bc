#include "platform/text_output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/error_codes.h"
#include "platform/runtime.h"

namespace morlent {

namespace {

// A standard output closed at start holds nothing either: the failure then
// shows at the step that wrote.
bool IsCharacterDevice(TextFile& file) {
  if (file.kind == FileKind::NotAskedYet) {
    struct stat info {};
    bool device = file.fd < 0 || (fstat(file.fd, &info) == 0 && S_ISCHR(info.st_mode));
    file.kind = device ? FileKind::CharacterDevice : FileKind::Other;
  }
  return file.kind == FileKind::CharacterDevice;
}

}  // namespace

TextFile& StandardOutput() {
  static TextFile output{.fd = STDOUT_FILENO};
  return output;
}

int CreateText(TextFile& file, const std::string& path) {
  int fd = RetryOnInterrupt([&] {
    return open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0666);
  });
  if (fd == -1) {
    return ErrorCodeFor(errno, Direction::Writing);
  }
  file = TextFile{.fd = fd};
  return 0;
}

int WriteText(TextFile& file, std::string_view text) {
  while (!text.empty()) {
    if (file.used == file.buffer.size()) {
      if (int code = FlushText(file); code != 0) {
        return code;
      }
    }
    std::size_t room = file.buffer.size() - file.used;
    std::size_t take = text.size() < room ? text.size() : room;
    text.copy(file.buffer.data() + file.used, take);
    file.used += take;
    text.remove_prefix(take);
  }
  return 0;
}

int EndLine(TextFile& file) {
  if (int code = WriteText(file, "\r\n"); code != 0) {
    return code;
  }
  return IsCharacterDevice(file) ? FlushText(file) : 0;
}

int WriteLine(TextFile& file, std::string_view text) {
  int code = WriteText(file, text);
  return code != 0 ? code : EndLine(file);
}

int FlushText(TextFile& file) {
  std::size_t done = 0;
  int code = 0;
  if (file.fd < 0 && file.used > 0) {
    code = kInvalidHandle;
  }
  while (code == 0 && done < file.used) {
    ssize_t n = RetryOnInterrupt(
        [&] { return write(file.fd, file.buffer.data() + done, file.used - done); });
    if (n == -1) {
      code = ErrorCodeFor(errno, Direction::Writing);
    } else if (n == 0) {
      // A device that takes fewer bytes than asked has not failed; a disk has.
      code = IsCharacterDevice(file) ? 0 : kDiskWriteError;
      break;
    } else {
      done += static_cast<std::size_t>(n);
    }
  }
  file.used = 0;
  return code;
}

int CloseText(TextFile& file) {
  int code = FlushText(file);
  int failed = CloseWithoutRetry(file.fd);
  if (code == 0 && failed != 0) {
    code = ErrorCodeFor(failed, Direction::Writing);
  }
  file.fd = -1;
  return code;
}

}  // namespace morlent
