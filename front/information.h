// What a Linux user expects of a command besides its job: --help, --version,
// and the --explain trace of a lookup on standard error.
#pragma once

#include <string>
#include <string_view>

#include "front/command_line.h"
#include "front/result.h"
#include "index/search.h"

namespace morlent {

extern const std::string_view kHelpText;
std::string VersionText();

// Writes text to standard output; a failure stops the run with the report.
void PrintInformation(std::string_view text);

// Bytes below 32, a backslash, and 127 and above written as \ooo, so that no
// name from a directory can drive the terminal.
std::string EscapeForTerminal(std::string_view text);

// One line of the --explain trace for a step of the search.
std::string DescribeSearchStep(const SearchStep& step, const LookupArgs& args);

// The closing line of the trace when no candidate passed; empty otherwise.
std::string DescribeSearchEnd(const SearchResult& result, const LookupArgs& args);

// A trace that writes each step's line to standard error, and the report of
// the search's end that writes the closing line there.
SearchTrace ExplainTrace(const LookupArgs& args);
SearchEndReport ExplainEnd(const LookupArgs& args);

}  // namespace morlent
