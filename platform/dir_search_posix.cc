#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/dir_search.h"
#include "platform/error_codes.h"
#include "platform/posix_call.h"

namespace morlent {

namespace {

EntryKind KindOf(const dirent& entry) {
  switch (entry.d_type) {
    case DT_REG:
      return EntryKind::RegularFile;
    case DT_LNK:
    case DT_UNKNOWN:
      return EntryKind::Unknown;
    default:
      return EntryKind::NotRegularFile;
  }
}

int ListingFailure(int errnum) {
  int code = ErrorCodeFor(errnum, Direction::Reading);
  StopIfOutOfMemory(code);
  return code;
}

}  // namespace

void DirSearch::Close() {
  if (handle_ != nullptr) {
    closedir(static_cast<DIR*>(handle_));
    handle_ = nullptr;
  }
}

int DirSearch::First(const std::string& dir, std::string_view tableName) {
  Restart(tableName);
  int fd = RetryOnInterrupt([&] {
    return open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK);
  });
  if (fd == -1) {
    return ListingFailure(errno);
  }
  DIR* listing = fdopendir(fd);
  if (listing == nullptr) {
    int saved = errno;
    CloseWithoutRetry(fd);
    return ListingFailure(saved);
  }
  handle_ = listing;
  return Advance(kFileNotFound);
}

int DirSearch::Next() { return handle_ == nullptr ? kNoMoreFiles : Advance(kNoMoreFiles); }

EntryKind DirSearch::ResolveKind() const {
  if (kind_ != EntryKind::Unknown) {
    return kind_;
  }
  struct stat info {};
  bool regular = RetryOnInterrupt([&] {
                   return fstatat(dirfd(static_cast<DIR*>(handle_)), name_.c_str(), &info, 0);
                 }) == 0 &&
                 S_ISREG(info.st_mode);
  return regular ? EntryKind::RegularFile : EntryKind::NotRegularFile;
}

int DirSearch::Advance(int noneStatus) {
  for (;;) {
    errno = 0;
    dirent* entry = readdir(static_cast<DIR*>(handle_));
    int saved = errno;
    CheckInterrupt();
    if (entry == nullptr) {
      return Exhausted(saved != 0 ? ListingFailure(saved) : noneStatus);
    }
    std::string_view name(entry->d_name);
    if (name.front() != '.' && Take(name, KindOf(*entry))) {
      return 0;
    }
  }
}

}  // namespace morlent
