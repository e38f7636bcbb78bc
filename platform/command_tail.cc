#include "platform/command_tail.h"

#include <algorithm>

#include "platform/runtime.h"

namespace morlent {

namespace {

bool IsWordByte(char c) { return static_cast<unsigned char>(c) > 32; }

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

std::string GetCommandTail() { return BuildCommandTail(ProgramArguments()); }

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
