#include "front/command_line.h"

#include <algorithm>
#include <charconv>
#include <initializer_list>
#include <vector>

#include "front/escape.h"
#include "front/tail_words.h"
#include "index/table_name.h"
#include "platform/code_page.h"
#include "platform/file_name.h"

namespace morlent {

void TrimTrailingSpaces(std::string& text) {
  std::size_t end = text.find_last_not_of(' ');
  text.erase(end == std::string::npos ? 0 : end + 1);
}

void TrimLeadingSpaces(std::string& text) { text.erase(0, text.find_first_not_of(' ')); }

namespace {

constexpr std::string_view kCodePageOption = "--codepage";
constexpr std::string_view kCodePagePrefix = "--codepage=";
constexpr std::string_view kExplainOption = "--explain";
constexpr std::string_view kEndOfOptions = "--";
constexpr std::string_view kSeeHelp = "; see morlent --help";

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

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Whether word is the switch upper (upper-case), typed in any letter case.
bool IsSwitch(std::string_view word, std::string_view upper) {
  std::string typed(word);
  UpperCaseAscii(typed);
  return typed == upper;
}

// The options that ask for the help text or the version, good only alone.
// On Windows "/?" and "-?" too, which no file can be named, and, as the
// sole argument, "/h" and "/help" in any letter case, the switches Windows
// users type; among other words those two are paths.
bool AsksForInformation(std::string_view word, bool windows, bool alone) {
  if (word == "--help" || word == "-h" || word == "--version") {
    return true;
  }
  return windows && (word == "/?" || word == "-?" ||
                     (alone && (IsSwitch(word, "/H") || IsSwitch(word, "/HELP"))));
}

// Whether an item where the sort order or the label goes is one of the
// program's options, or looks like one: a word an option was meant to be
// (--explain placed after the table) must not be searched for.
bool IsOptionItem(std::string_view item, bool windows) {
  if (item.starts_with("--") || item == "-h") {
    return true;
  }
  return windows &&
         (item == "/?" || item == "-?" || IsSwitch(item, "/H") || IsSwitch(item, "/HELP"));
}

// The message is put together by appending its parts, one string built once.
Action Refuse(Request& request, std::initializer_list<std::string_view> parts) {
  request.action = Action::BadOption;
  request.message = "morlent: ";
  for (std::string_view part : parts) {
    request.message += part;
  }
  return Action::BadOption;
}

// The sort order and the label as typed: refused when either is an option
// and "--" did not stand before the table.
bool RefuseOptionItems(std::string_view sortOrder, std::string_view indexLabel, bool windows,
                       Request& request) {
  for (std::string_view item : {sortOrder, indexLabel}) {
    if (!request.options.ended && IsOptionItem(item, windows)) {
      Refuse(request, {"\"", EscapeForTerminal(item),
                       "\" stands where the sort order or the label goes: options come before "
                       "the table, and \"--\" before it lets such a sort order or label be "
                       "searched for",
                       kSeeHelp});
      return true;
    }
  }
  return false;
}

// Whether word has an option's shape: it begins with "--", or (before the
// items) with "-" and a letter.
bool OptionShaped(std::string_view word, bool leading) {
  return word.starts_with("--") ||
         (leading && word.size() >= 2 && word[0] == '-' && IsAsciiLetter(word[1]));
}

// What became of a word read as a possible option.
enum class OptionWord { Taken, EndOfOptions, NoOption, Refused };

// Reads the option that words[at] may be, its value included, and moves at
// past what it took. Before the items, a word that begins with "--" or with
// "-" and a letter is an option, known or refused; after the third item
// only one that begins with "--" is, since a result file may be named "-x".
OptionWord ReadOption(std::span<const std::string_view> words, std::size_t& at, bool leading,
                      bool windows, Request& request) {
  std::string_view word = words[at];
  if (word == kEndOfOptions) {
    ++at;
    return OptionWord::EndOfOptions;
  }
  if (AsksForInformation(word, windows, false)) {
    Refuse(request, {"\"", EscapeForTerminal(word), "\" is an option only alone", kSeeHelp});
    return OptionWord::Refused;
  }
  if (word == kExplainOption) {
    request.options.explain = true;
    ++at;
    return OptionWord::Taken;
  }
  if (word == kCodePageOption || word.starts_with(kCodePagePrefix)) {
    bool separate = word == kCodePageOption;
    ++at;
    if (separate && at == words.size()) {
      Refuse(request, {"--codepage needs a code page: one of ", KnownCodePageList()});
      return OptionWord::Refused;
    }
    std::string_view value = separate ? words[at++] : word.substr(kCodePagePrefix.size());
    request.options.codePage = KnownCodePageNumber(value);
    if (!request.options.codePage) {
      Refuse(request, {"unknown code page \"", EscapeForTerminal(value),
                       "\"; known: ", KnownCodePageList()});
      return OptionWord::Refused;
    }
    return OptionWord::Taken;
  }
  if (!OptionShaped(word, leading)) {
    return OptionWord::NoOption;
  }
  if (word.starts_with(kExplainOption) && word[kExplainOption.size()] == '=') {
    Refuse(request, {"--explain takes no value: \"", EscapeForTerminal(word), "\"", kSeeHelp});
  } else {
    Refuse(request, {"unknown option \"", EscapeForTerminal(word), "\"", kSeeHelp});
  }
  return OptionWord::Refused;
}

// A word of the result text: the blanks before it, which tell whether it
// stands on its own, and its bytes.
struct ResultWord {
  std::string_view lead;
  std::string_view text;
};

// Takes the options among the result text: a known option after a blank is
// that option, an unknown "--word" is refused, "--" makes the rest text.
// What is left, its blanks kept, becomes the result file name, outer blanks
// removed and a wrapping pair of double quotes dropped.
Action ReadResultWords(std::span<const ResultWord> words, bool windows, Request& request) {
  std::vector<std::string_view> texts;
  texts.reserve(words.size());
  for (const ResultWord& word : words) {
    texts.push_back(word.text);
  }
  std::string& out = request.args.OutputFile;
  out.clear();
  bool optionsEnded = false;
  for (std::size_t at = 0; at < words.size();) {
    if (!optionsEnded && !words[at].lead.empty()) {
      switch (ReadOption(texts, at, false, windows, request)) {
        case OptionWord::Taken:
          continue;
        case OptionWord::EndOfOptions:
          optionsEnded = true;
          continue;
        case OptionWord::Refused:
          return Action::BadOption;
        case OptionWord::NoOption:
          break;
      }
    }
    if (!out.empty()) {
      out += words[at].lead;
    }
    out += words[at].text;
    ++at;
  }
  TrimTrailingSpaces(out);
  TrimLeadingSpaces(out);
  if (out.size() >= 2 && out.front() == '"' && out.back() == '"') {
    // No Windows name holds a double quote: a pair around the name is the
    // caller's way of holding blanks, on every system alike.
    out = out.substr(1, out.size() - 2);
    TrimTrailingSpaces(out);
    TrimLeadingSpaces(out);
  }
  return Action::Lookup;
}

// The table's directory and name apart, its ".db" dropped.
void SplitTable(LookupArgs& args) {
  if (EndsWithDb(args.TableName)) {
    args.TableName.resize(args.TableName.size() - 3);
  }
  std::size_t nameStart = SplitFileName(args.TableName, kTypedDirSeparators).dir.size();
  args.TableDir = args.TableName.substr(0, nameStart);
  args.TableName.erase(0, nameStart);
}

// The items as DOS held a command tail: each after a blank.
std::string JoinedAsTail(std::span<const std::string> items) {
  std::string tail;
  for (const std::string& item : items) {
    tail += ' ';
    tail += item;
  }
  return tail;
}

// Whether the first double quote of a tail stands where DOS read a label's:
// opening the second word (the sort order left out) or anywhere after it. A
// quote in the first word, or inside the second, is part of that name.
bool LabelQuoteWhereDosReadOne(std::string_view tail) {
  std::string first = GetParameter(tail, 1);
  std::string second = GetParameter(tail, 2);
  return !HoldsQuote(first) && (second.starts_with('"') || !HoldsQuote(second));
}

// How many of the arguments are items: the options after the third item
// are none.
std::size_t CountItems(std::span<const std::string> arguments) {
  std::size_t count = 0;
  for (std::size_t at = 0; at < arguments.size(); ++at) {
    const std::string& word = arguments[at];
    if (count >= 3 && word == kEndOfOptions) {
      break;  // the rest is result text: one item at most
    }
    if (count >= 3 && (word == kExplainOption || word.starts_with("--codepage="))) {
      continue;
    }
    if (count >= 3 && word == "--codepage") {
      ++at;
      continue;
    }
    ++count;
  }
  return count;
}

// An item that opens with a double quote, holds a blank and goes on after
// its closing quote ("Big" City) is a list caller's item whole: no shell
// split gives an item with a blank in it, and a label wrapped whole by
// hand ends with its quote.
bool ItemWithQuotesOfItsOwn(std::string_view item) {
  std::size_t closing = item.find('"', 1);
  return item.find(' ') != std::string_view::npos && closing != std::string_view::npos &&
         closing + 1 < item.size();
}

// Whether the items were quoted by hand, as DOS lines were typed, and so
// are to be read as DOS read them (joined, the items as a DOS tail): the
// whole line in one argument (fewer than three items, the first double
// quote where DOS read a label's), or a label that a shell split from an
// unquoted line or passed with its quotes (the first item with a double
// quote is the second or the third, and begins with it; with four items or
// more, not one with quotes of its own). Any other double quote belongs to
// its item: By "City" is that label.
bool QuotedByHand(std::span<const std::string> items, std::string_view joined) {
  auto first = std::find_if(items.begin(), items.end(), HoldsQuote);
  if (first == items.end()) {
    return false;
  }
  auto index = first - items.begin();
  if (items.size() < 3) {
    return LabelQuoteWhereDosReadOne(joined);
  }
  return (index == 1 || index == 2) && first->starts_with('"') &&
         !(CountItems(items) >= 4 && ItemWithQuotesOfItsOwn(*first));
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

// Whether a double quote of the line follows an odd number of backslashes:
// the way every list caller (Python's list2cmdline, .NET, PowerShell)
// writes a quote that is an item's character, never a DOS label's quote.
bool HoldsEscapedQuote(std::string_view tail) {
  for (std::size_t at = tail.find('"'); at != std::string_view::npos; at = tail.find('"', at + 1)) {
    std::size_t backslashes = 0;
    while (backslashes < at && tail[at - 1 - backslashes] == '\\') {
      ++backslashes;
    }
    if (backslashes % 2 == 1) {
      return true;
    }
  }
  return false;
}

// A DOS-shaped line that a list caller built: an empty item written "" as
// the second word, with a label or a result file after it (CUST "" "By City",
// CUST "" ByCity r.txt).
bool BuiltFromAList(std::string_view tail, std::size_t items) {
  return GetParameter(tail, 2) == "\"\"" && (items >= 4 || GetParameter(tail, 3).starts_with('"'));
}

std::size_t QuotesIn(std::string_view text) {
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), '"'));
}

// The two readings of a lookup's items: the items whole (ReadItems), or a
// line read by the DOS grammar (ReadTail).
enum class Reading { Items, DosLine };

struct ChosenReading {
  Reading reading = Reading::Items;
  std::string line{};  // the line the DOS grammar reads
};

// Which reading the items get, from them and, where the system hands one
// over (Windows), the raw line after the options. The rules, in order:
//  1. An argument list (no raw line: POSIX), or a raw line that holds a
//     quote escaped as list callers write one, is read from its arguments:
//     as DOS read it when they were quoted by hand, else whole.
//  2. A raw line with one double quote, or one shaped as DOS callers typed
//     it that no list caller built, gets the DOS reading.
//  3. Any other raw line (a quoted table path, a label left bare beside a
//     quoted later item) is read from its arguments, unless that reading
//     would name no label and the line's first quote stands where DOS
//     read a label's (empty variables before the label): the DOS reading.
ChosenReading ChooseReading(std::span<const std::string> items,
                            std::optional<std::string_view> tail) {
  ChosenReading joined{.reading = Reading::DosLine, .line = JoinedAsTail(items)};
  bool byHand = QuotedByHand(items, joined.line);
  ChosenReading arguments = byHand ? joined : ChosenReading{};
  if (!tail || HoldsEscapedQuote(*tail)) {
    return arguments;
  }
  ChosenReading raw{.reading = Reading::DosLine, .line = std::string(*tail)};
  if (QuotesIn(*tail) == 1 || (DosShaped(*tail) && !BuiltFromAList(*tail, items.size()))) {
    return raw;
  }
  bool namesNoLabel = byHand ? QuotesIn(joined.line) < 2 : items.size() < 3;
  return namesNoLabel && LabelQuoteWhereDosReadOne(*tail) ? raw : arguments;
}

}  // namespace

Action ReadTail(std::string_view tail, Request& request, bool windows) {
  // Without two double quotes there is no label, and the result file name
  // would be the rest of the tail: the table file itself, perhaps.
  std::size_t q1 = tail.find('"');
  if (q1 == std::string_view::npos || tail.find('"', q1 + 1) == std::string_view::npos) {
    return Action::Usage;
  }
  LookupArgs& args = request.args;
  args.TableName = GetParameter(tail, 1);
  args.SortOrder = GetParameter(tail, 2);

  // The label and the result file are cut out by the double quotes, from
  // the raw text; the words above were not removed from it.
  std::string_view rest = tail.substr(q1 + 1);
  std::size_t q2 = rest.find('"');
  args.IndexLabel = rest.substr(0, q2);
  if (RefuseOptionItems(args.SortOrder, args.IndexLabel, windows, request)) {
    return Action::BadOption;
  }
  UpperCaseAscii(args.SortOrder);
  UpperCaseAscii(args.IndexLabel);
  SplitTable(args);

  // The result text in words at its blanks: no DOS file name held a blank,
  // so a word after one may be an option.
  std::string_view text = rest.substr(q2 + 1);
  std::vector<ResultWord> words;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t start = text.find_first_not_of(' ', at);
    if (start == std::string_view::npos) {
      break;
    }
    std::size_t end = std::min(text.find(' ', start), text.size());
    words.push_back({text.substr(at, start - at), text.substr(start, end - start)});
    at = end;
  }
  return ReadResultWords(words, windows, request);
}

Action ReadItems(std::span<const std::string> items, Request& request, bool windows) {
  if (items.size() < 3) {
    return Action::Usage;
  }
  if (RefuseOptionItems(items[1], items[2], windows, request)) {
    return Action::BadOption;
  }
  LookupArgs& args = request.args;
  args.TableName = items[0];
  args.SortOrder = items[1];
  UpperCaseAscii(args.SortOrder);
  args.IndexLabel = items[2];
  UpperCaseAscii(args.IndexLabel);
  SplitTable(args);
  // Each later argument is a word of the result file name, joined with
  // single blanks.
  std::vector<ResultWord> words;
  for (std::size_t i = 3; i < items.size(); ++i) {
    words.push_back({" ", items[i]});
  }
  return ReadResultWords(words, windows, request);
}

namespace {

// Nothing was typed after the program's name: on Windows a tail of blanks
// alone; elsewhere no argument at all, since an empty or a blank one was
// typed as quotes ("$TABLE" of an empty variable).
bool NothingTyped(const CommandLine& line) {
  if (line.tail) {
    return line.tail->find_first_not_of(" \t") == std::string::npos;
  }
  return line.arguments.empty();
}

// Whether the items name a table: one that is a folder ("", ".", "..", a
// path that ends with a separator or one of those) has no files of its own.
bool NamesATable(const LookupArgs& args) {
  return !args.TableName.empty() && args.TableName != "." && args.TableName != "..";
}

// Whether the items name a table and a sort order that can be looked up: no
// sort order is named with a double quote (DOS read the label's opening
// quote as the sort order's when an empty variable left it out), and none
// is empty or holds a blank or a control byte: a DOS word never held one,
// and an empty variable in its place would match the first header at once.
bool NamesALookup(const LookupArgs& args) {
  bool sortOrderIsAWord = !args.SortOrder.empty() &&
                          std::none_of(args.SortOrder.begin(), args.SortOrder.end(),
                                       [](char c) { return static_cast<unsigned char>(c) <= ' '; });
  return NamesATable(args) && !HoldsQuote(args.SortOrder) && sortOrderIsAWord;
}

// The table a command line that is refused still names: its first item
// that is not an option, read as the lookup would read it, its folder
// resolved. None when no item follows the options, or the item names no
// table's files.
void NameRefusedTable(const CommandLine& line, Request& request) {
  std::span<const std::string> arguments = line.arguments;
  bool windows = line.tail.has_value();
  std::size_t at = 0;
  while (at < arguments.size()) {
    std::string_view word = arguments[at];
    if (word == kEndOfOptions) {
      ++at;
      break;
    }
    if (!OptionShaped(word, true) && !AsksForInformation(word, windows, false)) {
      break;
    }
    at += word == kCodePageOption ? 2U : 1U;  // its value is no item
  }
  if (at >= arguments.size()) {
    return;
  }
  std::span<const std::string> items = arguments.subspan(at);
  std::optional<std::string_view> tail;
  if (windows) {
    tail = SkipParameters(*line.tail, at);
  }
  ChosenReading chosen = ChooseReading(items, tail);
  LookupArgs args;
  args.TableName = chosen.reading == Reading::Items ? items[0] : GetParameter(chosen.line, 1);
  SplitTable(args);
  if (NamesATable(args)) {
    request.args.TableDir = args.TableDir;
    request.args.TableName = args.TableName;
    request.tableDir = SystemPath(args.TableDir);
    request.namesTable = true;
  }
}

// The parse itself, without the table a refusal names.
Request ReadCommandLine(const CommandLine& line) {
  std::span<const std::string> arguments = line.arguments;
  bool windows = line.tail.has_value();
  Request request;
  if (arguments.size() == 1 && AsksForInformation(arguments[0], windows, true)) {
    request.action = arguments[0] == "--version" ? Action::Version : Action::Help;
    return request;
  }
  std::vector<std::string_view> words(arguments.begin(), arguments.end());
  std::size_t optionWords = 0;
  while (optionWords < words.size()) {
    OptionWord read = ReadOption(words, optionWords, true, windows, request);
    if (read == OptionWord::Refused) {
      return request;
    }
    if (read != OptionWord::Taken) {
      request.options.ended = read == OptionWord::EndOfOptions;
      break;  // the end of the options was taken, or the items begin
    }
  }
  std::span<const std::string> items = arguments.subspan(optionWords);
  std::optional<std::string_view> tail;
  if (windows) {
    tail = SkipParameters(*line.tail, optionWords);
  }
  ChosenReading chosen = ChooseReading(items, tail);
  request.action = chosen.reading == Reading::Items ? ReadItems(items, request, windows)
                                                    : ReadTail(chosen.line, request, windows);
  // A line that holds something and still names no lookup is a mistake of
  // its caller's (an empty variable, an unclosed quote): the usage line for
  // it must not pass for an answer, nor a table without a name be searched.
  if ((request.action == Action::Usage && !NothingTyped(line)) ||
      (request.action == Action::Lookup && !NamesALookup(request.args))) {
    request.action = Action::NoLookup;
  }
  if (request.action == Action::Lookup && request.options.codePage) {
    request.charSet = CharSet{.codePage = *request.options.codePage};
  } else if (request.action == Action::Lookup) {
    DefaultChoice choice = DefaultCharSet();
    if (choice.longCharacters) {
      Refuse(request, {"the code page ", std::to_string(choice.set.codePage),
                       " writes characters of more than two bytes, which are not compared byte "
                       "by byte; name one with --codepage=N",
                       kSeeHelp});
      return request;
    }
    if (!choice.found) {
      std::string console = std::to_string(choice.setAside);
      std::string oem = std::to_string(choice.set.codePage);
      Refuse(request,
             {"the console's code page ", console, " and the OEM code page ", oem,
              " are no pages index files were written in; name one with --codepage=N", kSeeHelp});
      return request;
    }
    request.charSet = choice.set;
    request.setAsideConsolePage = choice.setAside;
  }
  if (request.action == Action::Lookup) {
    request.tableDir = SystemPath(request.args.TableDir);
    request.resultFile = SystemPath(request.args.OutputFile);
  }
  return request;
}

}  // namespace

Request ParseCommandLine(const CommandLine& line) {
  Request request = ReadCommandLine(line);
  if (request.action == Action::NoLookup || request.action == Action::BadOption) {
    NameRefusedTable(line, request);
  }
  return request;
}

}  // namespace morlent
