// What a run that looks nothing up prints: the usage line, text for people
// (--help, --version) on standard output, the word on a bad option.
#pragma once

#include <string_view>

namespace morlent {

// Writes text, whose lines end with LF, to standard output with the
// system's line end; a failure stops the run with the report.
void PrintInformation(std::string_view text);

// The usage line, a DOS line on standard output; strict.
void PrintUsageLine();

// What is wrong with an option, at once on standard error, past any buffer.
void SayBadOption(std::string_view message);

// The usage line, a DOS line, the same way, for a command line that names
// no lookup; a failure to write it changes nothing.
void SayUsageLine();

}  // namespace morlent
