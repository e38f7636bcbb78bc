// The command tail: the text that followed the program's name, as DOS handed
// it over, and the words of it. On Windows it is the raw command line; on
// Linux, whose shell has split the line and removed its quotes, it is
// rebuilt from the arguments.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace morlent {

// Keeps the program's arguments (Windows reads its own command line).
void TakeCommandLine(int argc, char** argv);

// The program arguments after its name; on Windows split from the command
// line as SplitCommandLine does, in UTF-8.
std::span<const std::string_view> ProgramArguments();

// The tail of this run, the first skippedArguments arguments left out (the
// --explain option).
std::string GetCommandTail(std::size_t skippedArguments = 0);

// The shell has removed the double quotes around the label, so they are put
// back around the third argument. An argument that holds a double quote
// means the caller quoted by hand: then the arguments are only joined.
std::string BuildCommandTail(std::span<const std::string_view> arguments);

// What follows the program's name on a Windows command line: a name in
// double quotes ends at the closing quote, any other at the first blank or
// tab. The separating blank stays at the front of the tail.
std::string_view TailAfterProgramName(std::string_view commandLine);

// The tail of a raw command line, skippedArguments words left out. A caller
// that dropped every double quote (as PowerShell does) gets the tail
// rebuilt from the arguments, as on Linux.
std::string TailFromCommandLine(std::string_view commandLine,
                                std::span<const std::string_view> arguments,
                                std::size_t skippedArguments);

// The arguments after the program's name, split as CommandLineToArgvW
// splits a Windows command line: blanks and tabs outside double quotes
// separate them; 2n backslashes before a double quote give n and the quote
// opens or closes a quoted part, 2n + 1 give n and a literal quote; within a
// run of quotes every third is a literal one.
std::vector<std::string> SplitCommandLine(std::string_view commandLine);

// The n-th word of tail, counting from 1; empty when there are fewer. Every
// byte of code 32 or below separates words.
std::string GetParameter(std::string_view tail, int n);

}  // namespace morlent
