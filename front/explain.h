// The --explain trace of a lookup: one line on standard error for each file
// of the table that the search met, and a closing line when none passed.
#pragma once

#include <string>

#include "front/command_line.h"
#include "index/search.h"

namespace morlent {

// The line of the trace for a step of the search, without its line end.
std::string DescribeSearchStep(const SearchStep& step, const LookupArgs& args);

// The closing line of the trace when no candidate passed; empty otherwise.
std::string DescribeSearchEnd(const SearchResult& result, const LookupArgs& args);

// A trace that writes each step's line to standard error.
SearchTrace ExplainTrace(const LookupArgs& args);

// Writes the closing line, if any, to standard error.
void ExplainSearchEnd(const SearchResult& result, const LookupArgs& args);

}  // namespace morlent
