// Fuzzes the command-line grammar on arbitrary command tails, and the tail
// rebuilt from arbitrary arguments (zero bytes separate them in the input).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "front/command_line.h"
#include "platform/ascii.h"
#include "platform/command_tail.h"

using namespace morlent;

namespace {

void Require(bool holds) {
  if (!holds) {
    std::abort();
  }
}

std::string Upper(std::string_view text) {
  std::string out(text);
  UpperCaseAscii(out);
  return out;
}

void CheckFields(std::string_view tail) {
  LookupArgs args;
  bool parsed = ParseCommandTail(tail, args);
  std::size_t quotes = static_cast<std::size_t>(std::count(tail.begin(), tail.end(), '"'));
  Require(parsed == (quotes >= 2));
  if (!parsed) {
    return;
  }
  std::string_view rest = tail.substr(tail.find('"') + 1);
  std::size_t q2 = rest.find('"');
  Require(args.IndexLabel == Upper(rest.substr(0, q2)));
  std::string_view after = rest.substr(q2 + 1);
  Require(after.find(args.OutputFile) != std::string_view::npos);
  Require(args.OutputFile.empty() ||
          (args.OutputFile.front() != ' ' && args.OutputFile.back() != ' '));
  Require(args.SortOrder == Upper(GetParameter(tail, 2)));

  // The first word is the directory, the name and perhaps ".db".
  std::string word = GetParameter(tail, 1);
  std::string joined = args.TableDir + args.TableName;
  Require(word.compare(0, joined.size(), joined) == 0);
  Require(word.size() == joined.size() ||
          (word.size() == joined.size() + 3 && Upper(word.substr(joined.size())) == ".DB"));
  Require(args.TableDir.empty() || args.TableDir.back() == '/' || args.TableDir.back() == '\\');
  Require(args.TableName.find_first_of("/\\") == std::string::npos);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  CheckFields(input);

  std::vector<std::string_view> arguments;
  for (std::size_t start = 0; start <= input.size() && size > 0;) {
    std::size_t end = std::min(input.find('\0', start), input.size());
    arguments.push_back(input.substr(start, end - start));
    start = end + 1;
  }
  std::string tail = BuildCommandTail(arguments);
  CheckFields(tail);
  bool quoted = std::any_of(arguments.begin(), arguments.end(), [](std::string_view a) {
    return a.find('"') != std::string_view::npos;
  });
  LookupArgs args;
  if (!quoted && arguments.size() >= 3) {
    Require(ParseCommandTail(tail, args));
    Require(args.IndexLabel == Upper(arguments[2]));  // the third argument is the label
  } else if (!quoted) {
    Require(!ParseCommandTail(tail, args));  // fewer than three: the usage line, nothing made
  }
  return 0;
}
