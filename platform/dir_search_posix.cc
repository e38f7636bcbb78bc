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

// The search is kept as a handle, so that the record needs no system header.
DIR* Listing(SystemHandle handle) {
  return reinterpret_cast<DIR*>(handle);  // NOLINT(performance-no-int-to-ptr)
}

}  // namespace

void DirSearch::Close() {
  if (handle_ != kNoHandle) {
    closedir(Listing(handle_));
    handle_ = kNoHandle;
  }
}

int DirSearch::First(const std::string& dir, std::string_view tableName) {
  Restart(dir, tableName);
  // opendir opens without blocking and closes on exec, as the search wants,
  // and with fewer calls than open and fdopendir.
  DIR* listing = RetryOnInterrupt([&] { return opendir(dir.empty() ? "." : dir.c_str()); },
                                  static_cast<DIR*>(nullptr));
  if (listing == nullptr) {
    return ListingFailure();
  }
  handle_ = reinterpret_cast<SystemHandle>(listing);
  return Advance(kFileNotFound);
}

ListedFile DirSearch::Listed() const {
  SystemHandle folder = handle_ == kNoHandle ? kNoHandle : dirfd(Listing(handle_));
  return {.folder = folder, .dir = dir_, .name = name_, .kind = kind_};
}

EntryKind DirSearch::ResolveKind() const {
  if (kind_ != EntryKind::Unknown) {
    return kind_;
  }
  struct stat info {};
  if (RetryOnInterrupt([&] { return fstatat(dirfd(Listing(handle_)), name_.c_str(), &info, 0); }) ==
      -1) {
    StopIfOutOfResources(LastErrorCode(Direction::Reading));
    return EntryKind::NotRegularFile;
  }
  return S_ISREG(info.st_mode) ? EntryKind::RegularFile : EntryKind::NotRegularFile;
}

int DirSearch::Advance(int noneStatus) {
  for (;;) {
    errno = 0;
    dirent* entry = readdir(Listing(handle_));
    int saved = errno;
    CheckInterrupt();
    if (entry == nullptr && saved == EINTR) {
      continue;  // the listing goes on where it was, never ends here
    }
    if (entry == nullptr) {
      errno = saved;
      return Exhausted(saved != 0 ? ListingFailure() : noneStatus);
    }
    began_ = true;
    std::string_view name(entry->d_name);
    if (name.front() != '.' && Take(name, KindOf(*entry))) {
      return 0;
    }
  }
}

}  // namespace morlent
