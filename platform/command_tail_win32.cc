#include <string>
#include <vector>

#include "platform/command_tail.h"
#include "platform/win32_call.h"
// After windows.h, which it needs.
#include <shellapi.h>

namespace morlent {

namespace {

std::vector<std::string> texts;
std::vector<std::string_view> arguments;

}  // namespace

void TakeCommandLine(int /*argc*/, char** /*argv*/) {
  int count = 0;
  LPWSTR* split = CommandLineToArgvW(GetCommandLineW(), &count);
  texts.clear();
  for (int i = 1; split != nullptr && i < count; ++i) {
    texts.push_back(Utf8FromWide(split[i]));
  }
  LocalFree(split);
  arguments.assign(texts.begin(), texts.end());
}

std::span<const std::string_view> ProgramArguments() { return arguments; }

std::string GetCommandTail(std::size_t skippedArguments) {
  return TailFromCommandLine(Utf8FromWide(GetCommandLineW()), ProgramArguments(), skippedArguments);
}

}  // namespace morlent
