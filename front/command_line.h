// The command line: the grammar that turns the command tail into LookupArgs,
// and the usage line for a tail that asks nothing.
#pragma once

#include <string>
#include <string_view>

namespace morlent {

// The parsed command line, written once by the parse and only read after.
struct LookupArgs {
  std::string TableDir;    // directory of the table, up to its last separator
  std::string TableName;   // the table's name, without directory and ".db"
  std::string SortOrder;   // upper-cased
  std::string IndexLabel;  // upper-cased, inner blanks kept
  std::string OutputFile;  // outer blanks removed; empty means standard output
};

inline constexpr std::string_view kUsageLine =
    " Usage: Morlent TableName SortOrder \"Index Label\" OutputFile";

// Fills args from tail; false when the tail asks for the usage line instead:
// it holds fewer than two double quotes, so names no label (an empty tail
// among them).
bool ParseCommandTail(std::string_view tail, LookupArgs& args);

// Parses tail; when it asks for the usage line, prints it and returns false.
bool ParseCommandLine(std::string_view tail, LookupArgs& args);

}  // namespace morlent
