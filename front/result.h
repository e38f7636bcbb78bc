// The one output of a lookup: the result line naming the extension of the
// matching index file, or ".X00", then CR LF.
#pragma once

#include <string>
#include <string_view>

#include "index/search.h"
#include "platform/system.h"

namespace morlent {

inline constexpr std::string_view kNoIndexExtension = ".X00";

// Stops the run, with code 5 where the result file is created, when the
// line for resultFile (a system path) would reach one of the table's own
// files, judged by the file the create would reach (links followed, the
// name as the system resolves it), never by the path as typed: the table's
// .db itself, by identity; an existing regular file of a header block's
// size or more (every index file is, no result line is: this holds for
// other tables too); or, in the table's folder tableDir (by identity), a
// name of the table's .db, .PX or index files, existing or not. For
// standard output (resultFile empty), output is its identity when it is a
// regular file: refused when it is the table's .db.
void RefuseTableFileAsResult(const std::string& resultFile, const std::string& tableDir,
                             std::string_view tableName, const FileIdentity* output);

// The same stop when the search opened the standard output it was given
// as an index file (an answer appended to one): before the line is written.
void RefuseOpenedIndexAsOutput(const SearchResult& found);

// Creates or empties resultFile, a system path (standard output when empty),
// and writes the line for extension, that of the index file found (empty
// when none was). Every step is strict.
void WriteResult(std::string_view extension, const std::string& resultFile);

}  // namespace morlent
