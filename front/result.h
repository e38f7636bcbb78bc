// The one output of a lookup: the result line naming the extension of the
// matching index file, or ".X00", then CR LF.
#pragma once

#include <string>
#include <string_view>

namespace morlent {

inline constexpr std::string_view kNoIndexExtension = ".X00";

// Stops the run, with code 5 where the result file is created, when
// resultFile (a system path) may be one of the table's own files, which the
// line would destroy: an existing regular file of a header block's size or
// more (every index file is, no result line is: this holds for links, other
// spellings and other tables too), or, in the table's folder tableDir, a
// name of the table's .db or index files, existing or not.
void RefuseTableFileAsResult(const std::string& resultFile, const std::string& tableDir,
                             std::string_view tableName);

// Creates or empties resultFile, a system path (standard output when empty),
// and writes the line for extension, that of the index file found (empty
// when none was). Every step is strict.
void WriteResult(std::string_view extension, const std::string& resultFile);

}  // namespace morlent
