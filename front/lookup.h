// The lookup itself: the typed text written in the headers' code page, the
// guard of the table's files, the search, and the stop when the answer is
// unknown; and the refusal of a line that names none, under the same
// guard.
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

// Says why request (NoLookup or BadOption) is refused, on standard error,
// and gives the run's status: 125, or 5 when standard error is one of the
// files of the table the line names, which then takes nothing. Standard
// error that is a regular file is judged against the table's folder,
// listed to its end, before it takes a byte; one that cannot be told
// takes nothing.
int RefuseCommandLine(const Request& request);

}  // namespace morlent
