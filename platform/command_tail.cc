#include "platform/command_tail.h"

#include <algorithm>

namespace morlent {

namespace {

bool IsWordByte(char c) { return static_cast<unsigned char>(c) > 32; }

// tail without its first count words; what separated the last of them from
// the rest stays.
std::string_view SkipWords(std::string_view tail, std::size_t count) {
  std::size_t pos = 0;
  for (std::size_t word = 0; word < count; ++word) {
    while (pos < tail.size() && !IsWordByte(tail[pos])) {
      ++pos;
    }
    while (pos < tail.size() && IsWordByte(tail[pos])) {
      ++pos;
    }
  }
  return tail.substr(pos);
}

}  // namespace

std::string BuildCommandTail(std::span<const std::string_view> arguments) {
  bool quotedByCaller = std::any_of(arguments.begin(), arguments.end(), [](std::string_view a) {
    return a.find('"') != std::string_view::npos;
  });
  std::string tail;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    tail += ' ';
    bool label = i == 2 && !quotedByCaller;
    if (label) {
      tail += '"';
    }
    tail += arguments[i];
    if (label) {
      tail += '"';
    }
  }
  return tail;
}

std::string_view TailAfterProgramName(std::string_view commandLine) {
  std::size_t end;
  if (!commandLine.empty() && commandLine.front() == '"') {
    end = commandLine.find('"', 1);
    end = end == std::string_view::npos ? commandLine.size() : end + 1;
  } else {
    end = commandLine.find_first_of(" \t");
    end = end == std::string_view::npos ? commandLine.size() : end;
  }
  return commandLine.substr(end);
}

std::string TailFromCommandLine(std::string_view commandLine,
                                std::span<const std::string_view> arguments,
                                std::size_t skippedArguments) {
  std::string_view tail = SkipWords(TailAfterProgramName(commandLine), skippedArguments);
  if (tail.find('"') != std::string_view::npos) {
    return std::string(tail);
  }
  return BuildCommandTail(arguments.subspan(std::min(skippedArguments, arguments.size())));
}

std::string GetParameter(std::string_view tail, int n) {
  std::size_t pos = 0;
  for (int word = 1;; ++word) {
    while (pos < tail.size() && !IsWordByte(tail[pos])) {
      ++pos;
    }
    if (pos == tail.size()) {
      return {};
    }
    std::size_t end = pos;
    while (end < tail.size() && IsWordByte(tail[end])) {
      ++end;
    }
    if (word == n) {
      return std::string(tail.substr(pos, end - pos));
    }
    pos = end;
  }
}

}  // namespace morlent
