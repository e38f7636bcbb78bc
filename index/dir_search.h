// The directory search: one table's files, in the directory's own order, as a
// find-first / find-next search lists them. What is never listed follows the
// system: on POSIX names that begin with a dot (directories and devices are
// listed, as no regular files); on Windows directories, hidden and system
// files, as DOS's archive mask had it. Such a file of the table is still
// given, marked Hidden, so that the guard knows it; a folder never is.
#pragma once

#include <string>
#include <string_view>

#include "platform/system.h"

namespace morlent {

class DirSearch {
 public:
  DirSearch() = default;
  DirSearch(const DirSearch&) = delete;
  DirSearch& operator=(const DirSearch&) = delete;
  ~DirSearch();

  // Starts the search in dir, a system path (the current directory when
  // empty); the status is 0 when an entry was found, an error code otherwise.
  int First(const std::string& dir, std::string_view tableName);
  int Next();

  // The folder as the system lists it (System::listingPath).
  const std::string& Dir() const { return dir_; }

  // The bare name of the entry found last, as a system path component.
  std::string_view Name() const { return name_; }

  // The table name the entries are matched with: on Windows the long name
  // of a table named by its short one.
  std::string_view TableName() const { return tableName_; }

  // The entry found last, to be opened where it was listed.
  ListedFile Listed() const;
  // Whether the entry found last is one the search never lists: no
  // candidate, and no file of the table that makes the table there.
  bool Hidden() const { return hidden_; }
  // Another entry the search listed, by its name as listed; the folder
  // itself for an empty name.
  ListedFile ListedAs(std::string_view name) const;

  // Whether the folder listed can still be looked at: 0, or the code of the
  // look at it (the folder the listing holds, or by its path where none is
  // held). A file gone from a folder the system can no longer tell of says
  // nothing of the file.
  int FolderStillThere() const;

  // Whether the system gave an entry (any, the table's or not) since the
  // search started: a listing that fails after that was cut short, where
  // one that fails before it could not be made at all.
  bool Began() const { return began_; }

  // What the entry is, a link followed, asking the system when the listing
  // did not tell (on POSIX; on Windows the listing's word stands). An entry
  // that cannot be asked about is no regular file.
  EntryKind ResolveKind() const;

 private:
  // Entries until one of the table's: 0, or status (the listing's code, or
  // noneStatus at its end) with no entry current.
  int Advance(int status, ListingEntry& entry, int noneStatus);
  // Takes the entry the system listed when it belongs to the table.
  bool Take(const ListingEntry& entry);

  SystemHandle handle_ = kNoHandle;  // the system's listing
  std::string dir_;
  std::string tableName_;
  std::string name_;
  EntryKind kind_ = EntryKind::NotRegularFile;
  bool hidden_ = false;
  bool began_ = false;
};

}  // namespace morlent
