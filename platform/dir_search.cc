#include "platform/dir_search.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/error_codes.h"
#include "platform/runtime.h"

namespace morlent {

namespace {

char FoldCase(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

}  // namespace

bool MatchesTableName(std::string_view entryName, std::string_view tableName) {
  std::string_view name = entryName.substr(0, entryName.find('.'));
  std::size_t at = 0;
  for (char want : tableName) {
    if (want == '*') {
      return true;
    }
    if (want == '?') {
      if (at < name.size()) {
        ++at;
      }
      continue;
    }
    if (at == name.size() || FoldCase(name[at]) != FoldCase(want)) {
      return false;
    }
    ++at;
  }
  return at == name.size();
}

DirSearch::~DirSearch() {
  if (dir_ != nullptr) {
    closedir(dir_);
  }
}

int DirSearch::First(const std::string& dir, std::string_view tableName) {
  if (dir_ != nullptr) {
    closedir(dir_);
  }
  entry_ = nullptr;
  tableName_ = tableName;
  int fd = RetryOnInterrupt([&] {
    return open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK);
  });
  if (fd == -1) {
    StopIfOutOfMemory(errno);
    return ErrorCodeFor(errno, Direction::Reading);
  }
  dir_ = fdopendir(fd);
  if (dir_ == nullptr) {
    int saved = errno;
    CloseWithoutRetry(fd);
    StopIfOutOfMemory(saved);
    return ErrorCodeFor(saved, Direction::Reading);
  }
  return Advance(kFileNotFound);
}

int DirSearch::Next() { return dir_ == nullptr ? kNoMoreFiles : Advance(kNoMoreFiles); }

std::string_view DirSearch::Name() const {
  return entry_ == nullptr ? std::string_view() : std::string_view(entry_->d_name);
}

EntryKind DirSearch::Kind() const {
  if (entry_ == nullptr) {
    return EntryKind::NotRegularFile;
  }
  switch (entry_->d_type) {
    case DT_REG:
      return EntryKind::RegularFile;
    case DT_LNK:
    case DT_UNKNOWN:
      return EntryKind::Unknown;
    default:
      return EntryKind::NotRegularFile;
  }
}

EntryKind DirSearch::ResolveKind() const {
  EntryKind kind = Kind();
  if (kind != EntryKind::Unknown) {
    return kind;
  }
  struct stat info {};
  bool regular =
      RetryOnInterrupt([&] { return fstatat(dirfd(dir_), entry_->d_name, &info, 0); }) == 0 &&
      S_ISREG(info.st_mode);
  return regular ? EntryKind::RegularFile : EntryKind::NotRegularFile;
}

int DirSearch::Advance(int noneStatus) {
  for (;;) {
    errno = 0;
    entry_ = readdir(dir_);
    int saved = errno;
    CheckInterrupt();
    if (entry_ == nullptr) {
      return saved != 0 ? ErrorCodeFor(saved, Direction::Reading) : noneStatus;
    }
    std::string_view name(entry_->d_name);
    if (name.front() != '.' && MatchesTableName(name, tableName_)) {
      return 0;
    }
  }
}

}  // namespace morlent
