#include "front/command_line.h"

#include <algorithm>
#include <charconv>

#include "front/help_text.h"
#include "front/print.h"
#include "front/text.h"
#include "platform/ascii.h"
#include "platform/code_page.h"
#include "platform/file_name.h"
#include "platform/run.h"
#include "platform/text_output.h"

namespace morlent {

namespace {

constexpr std::string_view kCodePageOption = "--codepage";
constexpr std::string_view kCodePagePrefix = "--codepage=";

// The number of a code page the program knows, written in decimal digits.
std::optional<int> KnownCodePageNumber(std::string_view text) {
  int number = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
      FindCodePage(number) == nullptr) {
    return std::nullopt;
  }
  return number;
}

bool HoldsQuote(std::string_view text) { return text.find('"') != std::string_view::npos; }

// What both readings do once the items are cut out: the table's directory
// and name apart, and a result name freed of the double quotes its caller
// wrapped it in (no file name holds one on Windows, and one line should mean
// one thing on every system).
void FinishItems(LookupArgs& args) {
  if (EndsWithDb(args.TableName)) {
    args.TableName.resize(args.TableName.size() - 3);
  }
  std::size_t sep = args.TableName.find_last_of(kTypedDirSeparators);
  std::size_t nameStart = sep == std::string::npos ? 0 : sep + 1;
  args.TableDir = args.TableName.substr(0, nameStart);
  args.TableName.erase(0, nameStart);
  std::string& out = args.OutputFile;
  if (out.size() >= 2 && out.front() == '"' && out.back() == '"') {
    out = out.substr(1, out.size() - 2);
    TrimTrailingSpaces(out);
    TrimLeadingSpaces(out);
  }
}

// A tail shaped as DOS callers typed it: a first word without a double
// quote, and the first double quote opening the third word (the label) or
// the second (the sort order left out).
bool DosShaped(std::string_view tail) {
  std::string first = GetParameter(tail, 1);
  std::string second = GetParameter(tail, 2);
  if (HoldsQuote(first)) {
    return false;
  }
  if (second.starts_with('"')) {
    return true;
  }
  return !HoldsQuote(second) && GetParameter(tail, 3).starts_with('"');
}

// The items from the arguments, whose quotes a shell or the Windows split
// has removed. An argument that holds a double quote means the caller
// quoted by hand (the whole line as one argument, say): the arguments are
// then joined and read as typed.
bool ReadArguments(std::span<const std::string> items, LookupArgs& args) {
  if (std::none_of(items.begin(), items.end(), HoldsQuote)) {
    return ReadItems(items, args);
  }
  std::string tail;
  for (const std::string& item : items) {
    tail += ' ';
    tail += item;
  }
  return ReadTail(tail, args);
}

// The items of a Windows command line, whose raw tail is at hand.
bool ReadWindowsItems(std::string_view tail, std::span<const std::string> items, LookupArgs& args) {
  std::size_t quotes = static_cast<std::size_t>(std::count(tail.begin(), tail.end(), '"'));
  if (quotes == 0) {
    return ReadItems(items, args);  // the caller's shell dropped them
  }
  if (quotes == 1 || DosShaped(tail)) {
    return ReadTail(tail, args);
  }
  // A quoted table path, or a label left bare beside a quoted later item:
  // the quotes are the caller's way of holding blanks. Too few items for
  // that (empty variables before the label, say) leave the DOS reading.
  return ReadArguments(items, args) || ReadTail(tail, args);
}

}  // namespace

bool ReadTail(std::string_view tail, LookupArgs& args) {
  // Without two double quotes there is no label, and the result file name
  // would be the rest of the tail: the table file itself, perhaps.
  std::size_t q1 = tail.find('"');
  if (q1 == std::string_view::npos || tail.find('"', q1 + 1) == std::string_view::npos) {
    return false;
  }
  args.TableName = GetParameter(tail, 1);
  args.SortOrder = GetParameter(tail, 2);
  UpperCaseAscii(args.SortOrder);

  // The label and the result file are cut out by the double quotes, from
  // the raw text; the words above were not removed from it.
  std::string_view rest = tail.substr(q1 + 1);
  std::size_t q2 = rest.find('"');
  args.IndexLabel = rest.substr(0, q2);
  UpperCaseAscii(args.IndexLabel);
  args.OutputFile = rest.substr(q2 + 1);
  TrimTrailingSpaces(args.OutputFile);
  TrimLeadingSpaces(args.OutputFile);
  FinishItems(args);
  return true;
}

bool ReadItems(std::span<const std::string> items, LookupArgs& args) {
  if (items.size() < 3) {
    return false;
  }
  args.TableName = items[0];
  args.SortOrder = items[1];
  UpperCaseAscii(args.SortOrder);
  args.IndexLabel = items[2];
  UpperCaseAscii(args.IndexLabel);
  args.OutputFile.clear();
  for (std::size_t i = 3; i < items.size(); ++i) {
    if (i > 3) {
      args.OutputFile += ' ';
    }
    args.OutputFile += items[i];
  }
  TrimTrailingSpaces(args.OutputFile);
  TrimLeadingSpaces(args.OutputFile);
  FinishItems(args);
  return true;
}

Request ReadCommandLine(const CommandLine& line) {
  std::span<const std::string> arguments = line.arguments;
  Request request;
  if (arguments.size() == 1 && arguments[0] == "--help") {
    request.action = Action::Help;
    return request;
  }
  if (arguments.size() == 1 && arguments[0] == "--version") {
    request.action = Action::Version;
    return request;
  }
  // No lookup's items begin with "--" and an option's name.
  std::size_t optionWords = 0;
  for (;;) {
    std::string_view option;
    if (optionWords < arguments.size()) {
      option = arguments[optionWords];
    }
    if (option == "--explain") {
      request.options.explain = true;
      ++optionWords;
    } else if (option == kCodePageOption || option.starts_with(kCodePagePrefix)) {
      bool separate = option == kCodePageOption;
      ++optionWords;
      if (separate && optionWords == arguments.size()) {
        request.action = Action::BadOption;
        request.message = "morlent: --codepage needs a code page: one of " + KnownCodePageList();
        return request;
      }
      std::string_view value = separate ? std::string_view(arguments[optionWords++])
                                        : option.substr(kCodePagePrefix.size());
      request.options.codePage = KnownCodePageNumber(value);
      if (!request.options.codePage) {
        request.action = Action::BadOption;
        request.message = "morlent: unknown code page \"" + std::string(value) +
                          "\"; known: " + KnownCodePageList();
        return request;
      }
    } else {
      break;
    }
  }
  std::span<const std::string> items = arguments.subspan(optionWords);
  bool lookup = line.tail
                    ? ReadWindowsItems(SkipParameters(*line.tail, optionWords), items, request.args)
                    : ReadArguments(items, request.args);
  request.action = lookup ? Action::Lookup : Action::Usage;
  return request;
}

bool ParseCommandLine(const CommandLine& line, LookupArgs& args, Options& options) {
  Request request = ReadCommandLine(line);
  switch (request.action) {
    case Action::Lookup:
      args = std::move(request.args);
      options = request.options;
      return true;
    case Action::Help:
      PrintInformation(kHelpText);
      return false;
    case Action::Version:
      PrintInformation(VersionText());
      return false;
    case Action::BadOption:
      // Said at once, past any buffer; nothing else is done.
      (void)WriteUnbuffered(StandardError(), request.message + std::string(kSystemLineEnd));
      EndRun(kBadOptionStatus);
    case Action::Usage:
      break;
  }
  StopOnFailure(WriteDosLine(StandardOutput(), kUsageLine), Place::UsageLine);
  return false;
}

}  // namespace morlent
