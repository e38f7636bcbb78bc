#include <string>
#include <vector>

#include "platform/command_tail.h"

namespace morlent {

namespace {

std::vector<std::string_view> arguments;

}  // namespace

void TakeCommandLine(int argc, char** argv) {
  arguments.assign(argv + (argc > 0 ? 1 : 0), argv + argc);
}

std::span<const std::string_view> ProgramArguments() { return arguments; }

std::string GetCommandTail(std::size_t skippedArguments) {
  std::span<const std::string_view> all = ProgramArguments();
  return BuildCommandTail(all.subspan(std::min(skippedArguments, all.size())));
}

}  // namespace morlent
