#include <string>
#include <vector>

#include "platform/command_tail.h"
#include "platform/win32_call.h"

namespace morlent {

namespace {

std::string commandLine;  // in UTF-8
std::vector<std::string> texts;
std::vector<std::string_view> arguments;

}  // namespace

void TakeCommandLine(int /*argc*/, char** /*argv*/) {
  // Split here rather than by shell32, whose loading would cost more than
  // the whole run.
  commandLine = Utf8FromWide(GetCommandLineW());
  texts = SplitCommandLine(commandLine);
  arguments.assign(texts.begin(), texts.end());
}

std::span<const std::string_view> ProgramArguments() { return arguments; }

std::string GetCommandTail(std::size_t skippedArguments) {
  return TailFromCommandLine(commandLine, ProgramArguments(), skippedArguments);
}

}  // namespace morlent
