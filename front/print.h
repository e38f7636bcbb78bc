// Printing text for people (--help, --version) on standard output.
#pragma once

#include <string_view>

namespace morlent {

// Writes text, whose lines end with LF, to standard output with the
// system's line end; a failure stops the run with the report.
void PrintInformation(std::string_view text);

}  // namespace morlent
