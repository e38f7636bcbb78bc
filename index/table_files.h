// The files a table is made of, as its listing names them, each known by
// what the system says of it: so that no line the run writes lands in one,
// whatever name it is written by.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "index/dir_search.h"
#include "platform/system.h"

namespace morlent {

// Whether ext, an extension with its dot, is one of the extensions of the
// files a table is made of: its .db, its primary index (.PX), an index
// file or a companion of one (.X or .Y, then two characters, the first
// above "F"), in any letter case.
bool IsTableFileExtension(std::string_view ext);

// Why a file could not be told apart from the table's: the code, and
// whether it was the listing that failed (read on after the match).
struct TableFilesFailure {
  int code = 0;
  bool listing = false;
};

// The listing of one table's folder, and every file of the table it named.
class TableFiles {
 public:
  TableFiles() = default;
  TableFiles(const TableFiles&) = delete;
  TableFiles& operator=(const TableFiles&) = delete;

  // The search's listing, left where the search stopped.
  DirSearch& Search() { return search_; }

  // An entry of the table whose name is a table file's. listed is false
  // for one the search never lists (on Windows a hidden or a system file):
  // it is still the table's, and no line may land in it.
  void Note(std::string_view name, bool listed = true);
  // The search listed the folder to its end.
  void ListedToEnd() { listedToEnd_ = true; }
  // The search's listing failed with code: the table's files stay unknown.
  void ListingFailed(int code) { listingFailure_ = code; }
  // Whether the search listed any file of the table.
  bool Any() const { return anyListed_; }

  // Whether the open file described by file is one of the table's files,
  // by identity, whatever size each had when listed (an index file may
  // shrink meanwhile): the listing is read on to its end (names only: no
  // index file after the match is read) and each name is looked at once,
  // relative to the folder listed. A name no longer there rules its file
  // out. When it cannot be told, failure says why. name is the file's
  // name, as listed.
  bool Holds(const OpenFileFacts& file, TableFilesFailure& failure, std::string& name);

  // The identity of the folder listed, in identity; 0 or the code of the
  // look.
  int FolderIdentity(FileIdentity& identity);

 private:
  // The identity of the listed name, none when it is gone; 0 or the code
  // of the look.
  int Identify(std::string_view name, std::optional<FileIdentity>& identity);
  int ReadOn();

  DirSearch search_;
  // Every file of the table, each name ended by a zero byte: there may be
  // thousands of index files, and most runs never look at one again.
  std::string names_;
  // The identities of the first names, in their order, as far as a
  // judgement has looked; none: not there any more.
  std::vector<std::optional<FileIdentity>> identities_;
  bool anyListed_ = false;
  bool listedToEnd_ = false;
  int listingFailure_ = 0;
  std::optional<FileIdentity> folder_;
};

}  // namespace morlent
