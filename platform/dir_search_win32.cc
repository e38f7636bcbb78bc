#include "platform/dir_search.h"
#include "platform/error_codes.h"
#include "platform/run.h"
#include "platform/win32_call.h"

namespace morlent {

namespace {

// The entries a DOS search with the archive mask never lists.
constexpr DWORD kNeverListed =
    FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;

int ListingFailure() {
  int code = LastErrorCode();
  StopIfOutOfMemory(code);
  return code;
}

}  // namespace

void DirSearch::Close() {
  if (handle_ != nullptr) {
    FindClose(static_cast<HANDLE>(handle_));
    handle_ = nullptr;
  }
}

int DirSearch::First(const std::string& dir, std::string_view tableName) {
  Restart(tableName);
  // Every entry, in the file system's own order; the table's are picked
  // out by the same rule as on any other system.
  WIN32_FIND_DATAW found{};
  HANDLE search = FindFirstFileExW(WidePath(dir + "*").c_str(), FindExInfoBasic, &found,
                                   FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
  if (search == INVALID_HANDLE_VALUE) {
    return ListingFailure();
  }
  handle_ = search;
  if ((found.dwFileAttributes & kNeverListed) == 0 &&
      Take(Utf8FromWide(found.cFileName), EntryKind::RegularFile)) {
    return 0;
  }
  return Advance(kFileNotFound);
}

int DirSearch::Next() { return handle_ == nullptr ? kNoMoreFiles : Advance(kNoMoreFiles); }

// Directories are never listed; whatever else a name leads to shows when
// the file is opened.
EntryKind DirSearch::ResolveKind() const { return kind_; }

int DirSearch::Advance(int noneStatus) {
  for (;;) {
    WIN32_FIND_DATAW found{};
    if (!FindNextFileW(static_cast<HANDLE>(handle_), &found)) {
      bool end = GetLastError() == ERROR_NO_MORE_FILES;
      int code = ListingFailure();
      return Exhausted(end ? noneStatus : code);
    }
    CheckInterrupt();
    if ((found.dwFileAttributes & kNeverListed) == 0 &&
        Take(Utf8FromWide(found.cFileName), EntryKind::RegularFile)) {
      return 0;
    }
  }
}

}  // namespace morlent
