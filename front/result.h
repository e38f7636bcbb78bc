// The lookup run and its one output: the result line naming the extension of
// the matching index file, or ".X00", then CR LF.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "front/command_line.h"
#include "index/search.h"

namespace morlent {

inline constexpr std::string_view kNoIndexExtension = ".X00";

// Creates or empties outputFile, a system path (standard output when empty),
// and writes the line for foundName. Every step is strict.
void WriteResult(std::string_view foundName, const std::string& outputFile);

// Tells how a search ended; the --explain trace shows it.
using SearchEndReport = std::function<void(const SearchResult&)>;

// Finds the index file and writes the result; trace, when given, sees each
// step of the search, and report its end.
void RunLookup(const LookupArgs& args, const SearchTrace& trace = {},
               const SearchEndReport& report = {});

}  // namespace morlent
