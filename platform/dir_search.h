// The directory search: one table's files, in the directory's own order, as a
// find-first / find-next search for ordinary files lists them. Names that
// begin with a dot are hidden and never listed.
#pragma once

#include <dirent.h>

#include <string>
#include <string_view>

namespace morlent {

// Whether a directory entry belongs to the table: its name up to the first
// dot equals tableName, ASCII letter case ignored. In tableName "?" stands for
// one byte or the end of the name, "*" for the rest of it.
bool MatchesTableName(std::string_view entryName, std::string_view tableName);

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

  // Regular files pass, and links to them. Directories, devices, FIFOs and
  // sockets are never listed; entries whose type the listing does not give
  // are only known here, with one question to the system.
  bool IsOrdinaryFile() const;

 private:
  int Advance(int noneStatus);

  DIR* dir_ = nullptr;
  std::string tableName_;
  dirent* entry_ = nullptr;
};

}  // namespace morlent
