// Fuzzes the DOS grammar on arbitrary command tails, the reading of
// arbitrary arguments (zero bytes separate them in the input), and of the
// input as a raw Windows command line.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "front/command_line.h"
#include "front/tail_words.h"
#include "index/table_name.h"
#include "platform/code_page.h"
#include "platform/command_tail.h"
#include "platform/file_name.h"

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
  Request request;
  Action action = ReadTail(tail, request, false);
  const LookupArgs& args = request.args;
  std::size_t quotes = static_cast<std::size_t>(std::count(tail.begin(), tail.end(), '"'));
  Require((action != Action::Usage) == (quotes >= 2));
  std::string_view rest = tail.substr(tail.find('"') + 1);
  std::size_t q2 = rest.find('"');
  std::string_view after = rest.substr(q2 + 1);
  // Only a word after a blank that begins with "-", or a sort order or a
  // label that is an option's, can be refused as an option.
  bool optionWord = after.find(" -") != std::string_view::npos;
  auto optionItem = [](std::string_view item) { return item.starts_with("--") || item == "-h"; };
  bool misplaced = optionItem(GetParameter(tail, 2)) || optionItem(rest.substr(0, q2));
  Require(action != Action::BadOption || optionWord || misplaced);
  if (action != Action::Lookup) {
    return;
  }
  Require(!misplaced);
  Require(args.IndexLabel == Upper(rest.substr(0, q2)));
  Require(optionWord || after.find(args.OutputFile) != std::string_view::npos);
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

// How many leading arguments are options, --codepage N counting two and
// "--" ending them.
std::size_t LeadingOptions(const std::vector<std::string>& arguments) {
  std::size_t count = 0;
  while (count < arguments.size() &&
         (arguments[count] == "--explain" || arguments[count] == "--codepage" ||
          arguments[count].starts_with("--codepage=") || arguments[count] == "--")) {
    if (arguments[count] == "--") {
      return count + 1;
    }
    count += arguments[count] == "--codepage" ? 2 : 1;
  }
  return std::min(count, arguments.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  CheckFields(input);

  std::vector<std::string> arguments;
  for (std::size_t start = 0; start <= input.size() && size > 0;) {
    std::size_t end = std::min(input.find('\0', start), input.size());
    arguments.emplace_back(input.substr(start, end - start));
    start = end + 1;
  }
  Request byArguments = ParseCommandLine({.arguments = arguments, .tail = std::nullopt});
  if (byArguments.action == Action::BadOption) {
    // Only a word that begins with "-" is ever refused: an argument, a word
    // of the line as DOS read it (bytes of 32 and below end words), or a
    // label, which a double quote opens.
    bool dashWord = false;
    for (std::size_t at = 0; at < input.size(); ++at) {
      bool starts =
          at == 0 || input[at - 1] == '"' || static_cast<unsigned char>(input[at - 1]) <= 32;
      dashWord = dashWord || (input[at] == '-' && starts);
    }
    Require(dashWord);
    return 0;
  }
  std::size_t options = LeadingOptions(arguments);
  std::span<const std::string> items = std::span<const std::string>(arguments).subspan(options);
  bool quoted = std::any_of(items.begin(), items.end(),
                            [](const std::string& a) { return a.find('"') != std::string::npos; });
  if (arguments.size() == 1 &&
      (arguments[0] == "--help" || arguments[0] == "-h" || arguments[0] == "--version")) {
    Require(byArguments.action != Action::Lookup);
  } else if (!quoted && items.size() >= 3 && byArguments.action == Action::NoLookup) {
    // Only a table path without a name, or whose name is a folder's (.
    // or ..), or a sort order no DOS word could be (empty, or holding a
    // byte of 32 or below), names no lookup.
    std::string table = items[0];
    if (EndsWithDb(table)) {
      table.resize(table.size() - 3);
    }
    std::string name = table.substr(std::min(table.find_last_of("/\\") + 1, table.size()));
    bool wordless = items[1].empty() || std::any_of(items[1].begin(), items[1].end(), [](char c) {
                      return static_cast<unsigned char>(c) <= 32;
                    });
    Require(name.empty() || name == "." || name == ".." || wordless);
  } else if (!quoted && items.size() >= 3) {
    // Each item whole: the third is the label, the first the table.
    Require(byArguments.action == Action::Lookup);
    Require(byArguments.args.IndexLabel == Upper(items[2]));
    Require(byArguments.args.SortOrder == Upper(items[1]));
    Require(items[0].starts_with(byArguments.args.TableDir + byArguments.args.TableName));
  } else if (!quoted) {
    // Fewer than three: nothing made, the usage line only for nothing typed.
    Require(byArguments.action == (arguments.empty() ? Action::Usage : Action::NoLookup));
  }

  // Any raw Windows line is read without a fault; one without a double
  // quote is read from its arguments.
  std::string line = "morlent " + std::string(input);
  Request byLine = ParseCommandLine(
      {.arguments = SplitCommandLine(line), .tail = std::string(TailAfterProgramName(line))});
  if (byLine.action == Action::Lookup && line.find('"') == std::string::npos) {
    std::vector<std::string> split = SplitCommandLine(line);
    Require(byLine.args.IndexLabel == Upper(split[LeadingOptions(split) + 2]));
  }
  return 0;
}
