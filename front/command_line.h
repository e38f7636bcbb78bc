// The command line: the options, and the reading that turns the caller's
// items into LookupArgs, or asks for the usage line when they name no label.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "index/char_set.h"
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

// The result file's blank trims: blanks (code 32) only; tabs and other
// white space stay.
void TrimTrailingSpaces(std::string& text);
void TrimLeadingSpaces(std::string& text);

// The leading options of a lookup.
struct Options {
  bool explain = false;         // --explain: tell what became of each file
  std::optional<int> codePage;  // --codepage=N: the code page of the headers
  bool ended = false;           // "--" stood before the table: no item is an option
};

// Usage: no command line at all, only blanks or empty arguments. NoLookup:
// one that holds something but names no lookup (too few items, a label
// without both its double quotes, no table name). BadOption: an option
// the program does not know, or one with a value it cannot take.
enum class Action { Lookup, Usage, NoLookup, Help, Version, BadOption };

struct Request {
  Action action = Action::Usage;
  Options options;
  LookupArgs args;      // filled for a lookup
  std::string message;  // what is wrong, for BadOption
  // For a lookup: the code page the sort order and the label are compared
  // in (the one named, else the system's default), and the typed paths as
  // the system takes them.
  CharSet charSet;
  int setAsideConsolePage = 0;  // the console's, when it was no DOS page
  std::string tableDir;
  std::string resultFile;  // empty: standard output
  // For NoLookup and BadOption: whether the line still names a table (its
  // first item that is not an option), whose files the refusal's text must
  // not land in; args.TableDir, args.TableName and tableDir then name it.
  bool namesTable = false;
};

// The exit status of a run that could not begin its job (as env, nice and
// timeout have it): a command line that names no lookup, or an option it
// cannot take.
inline constexpr int kBadCommandLineStatus = 125;

inline constexpr std::string_view kUsageLine =
    " Usage: Morlent TableName SortOrder \"Index Label\" OutputFile";

// The parse: what the command line asks. --help, -h, --version and, on
// Windows, /? count only as the sole argument. The options are the leading
// arguments the program knows (--explain, --codepage=N or --codepage N, in
// any order); "--" ends them, and any other leading argument that begins
// with "--", or with "-" and a letter, is refused. The items follow: the
// arguments whole, unless they were quoted by hand as DOS lines were typed
// (the whole line in one argument, or a label that begins with its double
// quote), which are joined with blanks and read by the DOS grammar. A
// Windows tail shaped as DOS callers typed it is read by that grammar,
// unless a list caller built it; any other is read from its arguments by
// the same rule. After the third item a known option is that option in
// every reading, an unknown "--word" is refused, and "--" makes the rest
// result text. A sort order or a label that is an option or begins with
// "--" is refused too, unless "--" stood before the table; a sort order
// with a double quote in it (one left out of a DOS line), or a table that
// is "." or "..", names no lookup. A lookup's code page and system paths
// are resolved here.
Request ParseCommandLine(const CommandLine& line);

// The DOS grammar: the table and the sort order are the first two words,
// the label lies between the first two double quotes, the result file is
// what follows. Usage when the tail holds fewer than two double quotes, so
// names no label (an empty tail among them). windows tells whether "/?" is
// an option.
Action ReadTail(std::string_view tail, Request& request, bool windows);

// The items whole: table, sort order, label, and the rest, joined with
// blanks, as the result file. Usage for fewer than three.
Action ReadItems(std::span<const std::string> items, Request& request, bool windows);

}  // namespace morlent
