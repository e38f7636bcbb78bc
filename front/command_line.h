// The command line: the options, and the reading that turns the caller's
// items into LookupArgs, or asks for the usage line when they name no label.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/command_tail.h"

namespace morlent {

// The parsed command line, written once by the parse and only read after.
struct LookupArgs {
  std::string TableDir;    // directory of the table, up to its last separator
  std::string TableName;   // the table's name, without directory and ".db"
  std::string SortOrder;   // upper-cased
  std::string IndexLabel;  // upper-cased, inner blanks kept
  std::string OutputFile;  // outer blanks removed; empty means standard output
};

// The leading options of a lookup.
struct Options {
  bool explain = false;         // --explain: tell what became of each file
  std::optional<int> codePage;  // --codepage=N: the code page of the headers
};

// BadOption: an option the program knows, with a value it cannot take.
enum class Action { Lookup, Usage, Help, Version, BadOption };

struct Request {
  Action action = Action::Usage;
  Options options;
  LookupArgs args;      // filled for a lookup
  std::string message;  // what is wrong, for BadOption
};

// The exit status of a run that could not begin its job (as env, nice and
// timeout have it): an option with a value it cannot take.
inline constexpr int kBadOptionStatus = 125;

inline constexpr std::string_view kUsageLine =
    " Usage: Morlent TableName SortOrder \"Index Label\" OutputFile";

// What the command line asks. --help and --version count only as the sole
// argument; the options are the leading arguments the program knows
// (--explain, --codepage=N or --codepage N, in any order), and the first
// other argument begins the items. With no double quote among
// them, the items are the arguments whole (fewer than three ask for the
// usage line). A Windows tail with double quotes is read by the DOS grammar
// (ReadTail) when it is shaped as DOS callers typed it, else from its
// arguments when they give three items; a Linux caller who quoted by hand
// has the arguments joined with blanks and read by the grammar.
Request ReadCommandLine(const CommandLine& line);

// The DOS grammar: the table and the sort order are the first two words,
// the label lies between the first two double quotes, the result file is
// what follows. False when the tail holds fewer than two double quotes, so
// names no label (an empty tail among them).
bool ReadTail(std::string_view tail, LookupArgs& args);

// The items whole: table, sort order, label, and the rest, joined with
// blanks, as the result file. False for fewer than three.
bool ReadItems(std::span<const std::string> items, LookupArgs& args);

// Reads the command line; prints the usage line, the help text or the
// version and returns false when it asks for one, true for a lookup. An
// option with a value it cannot take ends the run with a message on
// standard error and kBadOptionStatus.
bool ParseCommandLine(const CommandLine& line, LookupArgs& args, Options& options);

}  // namespace morlent
