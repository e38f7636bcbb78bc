// The index file search: the table's candidate index files, in directory
// order, each checked until one passes.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "index/char_set.h"
#include "index/header_block.h"
#include "index/table_files.h"
#include "platform/system.h"

namespace morlent {

// ".X", a character above "F" and one more: four characters in all, the last
// two no control byte (below 32, or 127). ext is taken as upper-cased.
bool IsCandidateExtension(std::string_view ext);

// What the search made of one listed file of the table.
struct SearchStep {
  std::string_view name;                          // as on disk
  bool candidate = false;                         // its name is an index file's
  const IndexFileJudgement* judgement = nullptr;  // set for every candidate
};
using SearchTrace = std::function<void(const SearchStep&)>;

// Why no candidate passed and the answer is unknown all the same: no
// ".X00" may stand for any of these.
enum class Unknown {
  None,             // the answer is known: a match, or none in the whole folder
  FolderNotListed,  // the folder could not be opened or read at all
  ListingCutShort,  // its listing failed once it had begun
  Candidate,        // a candidate could not be judged, and none after it matched
  NoTableFiles,     // the folder holds no file of the table: no table to look in
};

struct SearchResult {
  std::string foundName;  // as listed; empty when no candidate passed
  std::string extension;  // of foundName, its dot included, upper-cased in the
                          // header's character set, as the result line has it
  int status = 0;         // of the directory search: 0 when one passed
  Unknown unknown = Unknown::None;
  int unknownCode = 0;                           // the system's code that says why
  std::string unknownCandidate;                  // the first candidate that could not be judged
  Verdict unknownVerdict = Verdict::CannotOpen;  // and what kept it from it
  std::string tableName;  // as the listing matched it: the long one of a short name
  std::string listedDir;  // the folder as the system listed it
};

// The first candidate in directory order that passes the check, searched in
// dir (a system path, the current directory when empty). sortOrder and
// indexLabel are header text, in names' character set, which the listed
// names are judged and answered in. trace, when given, sees every regular
// file of the table and every candidate up to that one. table keeps the
// listing, left where the search stopped, and every file of the table it
// named, with the sizes of those the search opened. Without judge no
// candidate is opened (a sort order or a label no header can hold): the
// table's files are listed all the same.
SearchResult FindIndexFile(TableFiles& table, const std::string& dir, std::string_view tableName,
                           std::string_view sortOrder, std::string_view indexLabel,
                           CharSet names = kBytesAsTyped, const SearchTrace& trace = {},
                           bool judge = true);

// The same with a listing of its own.
SearchResult FindIndexFile(const std::string& dir, std::string_view tableName,
                           std::string_view sortOrder, std::string_view indexLabel,
                           CharSet names = kBytesAsTyped, const SearchTrace& trace = {});

}  // namespace morlent
