// The lookup itself: the typed text written in the headers' code page, the
// guard of the table's files, the search, and the stop when the answer is
// unknown.
#pragma once

#include "front/command_line.h"
#include "front/explain.h"
#include "index/search.h"

namespace morlent {

// The search for request, told to explanation, once the result file is
// known to be none of the table's (RefuseTableFileAsResult). Stops the run,
// writing no line, when the answer is unknown (an index file in use and no
// match, a listing cut short): ".X00" would pass for a lookup that found no
// index file.
SearchResult LookUp(const Request& request, const Explanation& explanation);

}  // namespace morlent
