// The lookup itself: the typed text written in the headers' code page, the
// guard of the table's files, the search, and the stop when the answer is
// unknown.
#pragma once

#include "front/command_line.h"
#include "front/explain.h"
#include "front/result.h"
#include "index/search.h"

namespace morlent {

// The search for request, told to explanation, in table, which keeps the
// table's files for the guard of the result file. The standard files are
// held, with judge, while the table's files are unknown, and judged once
// they are known and have text to take.
// Stops the run, writing no line, when the answer is unknown (an index file
// in use and no match, a listing cut short, a folder with no file of the
// table): ".X00" would pass for a lookup that found no index file.
SearchResult LookUp(const Request& request, const Explanation& explanation, TableFiles& table,
                    StandardFilesJudge& judge);

}  // namespace morlent
