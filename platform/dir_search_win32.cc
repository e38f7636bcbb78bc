#include "platform/dir_search.h"
#include "platform/error_codes.h"
#include "platform/file_name.h"
#include "platform/run.h"
#include "platform/win32_call.h"

namespace morlent {

namespace {

// The entries a DOS search with the archive mask never lists.
constexpr DWORD kNeverListed =
    FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;

// A table named by the short name of its .db file (CUSTOM~1, as old batch
// jobs still write it) is the table of the long name, since the listing
// matches long names. The index files' own short names are no guide: a "~1"
// is chosen per file, so CUSTOM~1.XG1 may belong to another table.
std::string LongTableName(const std::string& dir, std::string_view tableName) {
  std::string name(tableName);
  if (name.find('~') == std::string::npos || name.find_first_of("*?") != std::string::npos) {
    return name;
  }
  std::wstring path = WidePath(dir + name + ".db");
  DWORD size = GetLongPathNameW(path.c_str(), nullptr, 0);
  if (size == 0) {
    return name;  // no such .db file: the name is taken as typed
  }
  std::wstring full(size, L'\0');
  DWORD length = GetLongPathNameW(path.c_str(), full.data(), size);
  if (length == 0 || length >= size) {
    return name;
  }
  full.resize(length);
  std::string longName = Utf8FromWide(full.substr(full.find_last_of(L"\\/:") + 1));
  if (!EndsWithDb(longName)) {
    return name;
  }
  longName.resize(longName.size() - 3);
  return longName;
}

}  // namespace

void DirSearch::Close() {
  if (handle_ != kNoHandle) {
    FindClose(AsHandle(handle_));
    handle_ = kNoHandle;
  }
}

int DirSearch::First(const std::string& dir, std::string_view tableName) {
  // One absolute folder, listed and opened alike.
  std::wstring folder = AbsoluteFolder(dir);
  std::string listedDir = folder.empty() ? dir : Utf8FromWide(folder);
  Restart(listedDir, LongTableName(dir, tableName));
  // The table's entries, in the file system's own order: the system picks
  // out TABLE.* (short names among them, which the table's rule then
  // filters out, as it does every entry), or every entry for a table name
  // with a wildcard.
  bool plain = tableName_.find_first_of("*?<>\"") == std::string::npos;
  std::string pattern = listedDir + (plain ? tableName_ + ".*" : std::string("*"));
  WIN32_FIND_DATAW found{};
  HANDLE search = FindFirstFileExW(WidePath(pattern).c_str(), FindExInfoBasic, &found,
                                   FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
  if (search == INVALID_HANDLE_VALUE) {
    return ListingFailure();
  }
  handle_ = FromHandle(search);
  began_ = true;
  CheckInterrupt();
  if ((found.dwFileAttributes & kNeverListed) == 0 &&
      Take(Utf8FromWide(found.cFileName), EntryKind::RegularFile)) {
    return 0;
  }
  return Advance(kFileNotFound);
}

// Files are opened by path: the find handle is no folder.
ListedFile DirSearch::Listed() const {
  return {.folder = kNoHandle, .dir = dir_, .name = name_, .kind = kind_};
}

// Directories are never listed; whatever else a name leads to shows when
// the file is opened.
EntryKind DirSearch::ResolveKind() const { return kind_; }

int DirSearch::Advance(int noneStatus) {
  for (;;) {
    WIN32_FIND_DATAW found{};
    if (!FindNextFileW(AsHandle(handle_), &found)) {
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
