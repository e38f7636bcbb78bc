#include "platform/command_tail.h"

#include <utility>

#include "platform/calls.h"

namespace morlent {

CommandLine TakeCommandLine(int argc, char** argv) {
  if (std::optional<std::string> whole = platform::CommandLine()) {
    return {.arguments = SplitCommandLine(*whole),
            .tail = std::string(TailAfterProgramName(*whole))};
  }
  return {.arguments = {argv + (argc > 0 ? 1 : 0), argv + argc}, .tail = std::nullopt};
}

std::string_view TailAfterProgramName(std::string_view commandLine) {
  std::size_t end;
  if (!commandLine.empty() && commandLine.front() == '"') {
    end = commandLine.find('"', 1);
    // Without a closing quote the whole line is the name and the tail is empty.
    end = end == std::string_view::npos ? commandLine.size() : end + 1;
  } else {
    end = commandLine.find_first_of(" \t");
    end = end == std::string_view::npos ? commandLine.size() : end;
  }
  return commandLine.substr(end);
}

std::vector<std::string> SplitCommandLine(std::string_view commandLine) {
  std::vector<std::string> arguments;
  std::string_view rest = TailAfterProgramName(commandLine);
  std::size_t i = 0;
  for (;;) {
    while (i < rest.size() && (rest[i] == ' ' || rest[i] == '\t')) {
      ++i;
    }
    if (i == rest.size()) {
      return arguments;
    }
    std::string argument;
    int quotes = 0;  // 1 within a quoted part
    while (i < rest.size() && (quotes != 0 || (rest[i] != ' ' && rest[i] != '\t'))) {
      std::size_t backslashes = 0;
      while (i < rest.size() && rest[i] == '\\') {
        ++backslashes;
        ++i;
      }
      if (i == rest.size() || rest[i] != '"') {
        argument.append(backslashes, '\\');
        if (i < rest.size() && backslashes == 0) {
          argument += rest[i++];
        }
        continue;
      }
      argument.append(backslashes / 2, '\\');
      if (backslashes % 2 == 1) {
        argument += '"';
        ++i;
        continue;
      }
      ++quotes;
      for (++i; i < rest.size() && rest[i] == '"'; ++i) {
        // A quoted part starts the count at 1, so two quotes in a row reach 3 and also close it:
        // "a"" b gives a" and b.
        if (++quotes == 3) {
          argument += '"';
          quotes = 0;
        }
      }
      if (quotes == 2) {
        quotes = 0;
      }
    }
    // A bare "" arrives here empty and still counts as an argument.
    arguments.push_back(std::move(argument));
  }
}

}  // namespace morlent
