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

bool MayBeOrdinaryFile(unsigned char type) {
  return type == DT_REG || type == DT_LNK || type == DT_UNKNOWN;
}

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
    return ErrorCodeFor(errno, IoStep::Search);
  }
  dir_ = fdopendir(fd);
  if (dir_ == nullptr) {
    int saved = errno;
    close(fd);
    return ErrorCodeFor(saved, IoStep::Search);
  }
  return Advance(kFileNotFound);
}

int DirSearch::Next() { return dir_ == nullptr ? kNoMoreFiles : Advance(kNoMoreFiles); }

std::string_view DirSearch::Name() const {
  return entry_ == nullptr ? std::string_view() : std::string_view(entry_->d_name);
}

bool DirSearch::IsOrdinaryFile() const {
  if (entry_ == nullptr) {
    return false;
  }
  if (entry_->d_type == DT_REG) {
    return true;
  }
  struct stat info {};
  return RetryOnInterrupt([&] { return fstatat(dirfd(dir_), entry_->d_name, &info, 0); }) == 0 &&
         S_ISREG(info.st_mode);
}

int DirSearch::Advance(int noneStatus) {
  for (;;) {
    errno = 0;
    entry_ = readdir(dir_);
    int saved = errno;
    CheckInterrupt();
    if (entry_ == nullptr) {
      return saved != 0 ? ErrorCodeFor(saved, IoStep::Search) : noneStatus;
    }
    std::string_view name(entry_->d_name);
    if (name.front() != '.' && MayBeOrdinaryFile(entry_->d_type) &&
        MatchesTableName(name, tableName_)) {
      return 0;
    }
  }
}

}  // namespace morlent
