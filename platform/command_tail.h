// The command line the program was started with, handed over once as a
// value: its arguments and, on Windows, the raw text that followed the
// program's name (the command tail, as DOS handed it over), and the Windows rules that
// split one into arguments.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace morlent {

struct CommandLine {
  // After the program's name. On Windows they are split from the tail by
  // SplitCommandLine, in UTF-8.
  std::vector<std::string> arguments;
  // Windows only: the raw tail, leading blank kept, in UTF-8. A Linux shell
  // has already split the line and removed its quotes, so there is none.
  std::optional<std::string> tail;
};

CommandLine TakeCommandLine(int argc, char** argv);

// What follows the program's name on a Windows command line: a name in
// double quotes ends at the closing quote, any other at the first blank or
// tab. The separating blank stays at the front of the tail.
std::string_view TailAfterProgramName(std::string_view commandLine);

// The arguments after the program's name, split as CommandLineToArgvW
// splits a Windows command line: blanks and tabs outside double quotes
// separate them; 2n backslashes before a double quote give n and the quote
// opens or closes a quoted part, 2n + 1 give n and a literal quote; within a
// run of quotes every third is a literal one.
std::vector<std::string> SplitCommandLine(std::string_view commandLine);

}  // namespace morlent
