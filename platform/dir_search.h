// The directory search: one table's files, in the directory's own order, as a
// find-first / find-next search lists them. Names that begin with a dot are
// hidden and never listed.
#pragma once

#include <dirent.h>

#include <string>
#include <string_view>

namespace morlent {

// Whether a directory entry belongs to the table: its name up to the first
// dot equals tableName, ASCII letter case ignored. In tableName "?" stands for
// one byte or the end of the name, "*" for the rest of it.
bool MatchesTableName(std::string_view entryName, std::string_view tableName);

// What the listing tells of an entry. Links, and entries of file systems
// that give no type, are Unknown until the system is asked.
enum class EntryKind { RegularFile, NotRegularFile, Unknown };

class DirSearch {
 public:
  DirSearch() = default;
  DirSearch(const DirSearch&) = delete;
  DirSearch& operator=(const DirSearch&) = delete;
  ~DirSearch();

  // Starts the search in dir (the current directory when empty); the status
  // is 0 when an entry was found, a non-zero error code otherwise.
  int First(const std::string& dir, std::string_view tableName);
  int Next();

  // The bare name of the entry found last, byte for byte.
  std::string_view Name() const;

  // What the listing told of the entry found last; costs nothing.
  EntryKind Kind() const;

  // What the entry is, a link followed, asking the system when the listing
  // did not tell. An entry that cannot be asked about is no regular file.
  EntryKind ResolveKind() const;

 private:
  int Advance(int noneStatus);

  DIR* dir_ = nullptr;
  std::string tableName_;
  dirent* entry_ = nullptr;
};

}  // namespace morlent
