/*
 * Builds the text of --help from two fixed blocks with the code page part between them. The page
 * list is made from the table of pages the program carries, so a page added there shows up in the
 * help without an edit here. That list and the sentence on the default page go through
 * WrappedUnderOption, which gives them the layout of the fixed option lines. HelpText joins the
 * parts once and keeps the result.
 */
#include "front/help_text.h"

#include <algorithm>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/code_page.h"

namespace morlent {

namespace {

// Must agree with the option lines that end kBeforePages: "--codepage=N" is 12 columns, and two
// blanks follow it.
constexpr std::size_t kPagesIndent = 14;  // under the option's text
// Counts the indent too, which leaves 65 columns for words.
constexpr std::size_t kLineWidth = 79;

// The help text up to the list of code pages, and from the line after it.
constexpr std::string_view kBeforePages =
    "Usage: morlent [--explain] [--codepage=N] [--] TABLE SORTORDER LABEL\n"
    "               [OUTPUTFILE]\n"
    "       morlent --help | -h" MORLENT_HELP_SWITCHES
    " | --version\n"
    "\n"
    "Find which index file of a table was built under LABEL for SORTORDER.\n"
    "\n"
    "TABLE is the table's path, \".db\" optional. Its index files are the files\n"
    "beside it whose extension is \".X\", a character above \"F\" and one more\n"
    "(such as .XG1); their header blocks are checked in directory order.\n"
    "SORTORDER and LABEL are compared without regard to ASCII letter case;\n"
    "a label read from a header holds at most 25 characters.\n"
    "\n"
    "Each argument is one item, blanks and double quotes and all: quote a path\n"
    "or a label that holds blanks as your shell wants it. A line typed as DOS\n"
    "read it, passed whole as one argument, or whose label begins with its\n"
    "double quote, is read as DOS read it: TABLE and SORTORDER are its first\n"
    "two words, LABEL lies between its first two double quotes, OUTPUTFILE is\n"
    "what follows. Double quotes around OUTPUTFILE are dropped.\n"
    "\n"
    "Options come first; \"--\" ends them (write a TABLE that begins with \"-\"\n"
    "as ./-name or after --, and a SORTORDER or LABEL that begins with \"--\"\n"
    "after --). After LABEL, --explain and --codepage=N are options too. An\n"
    "unknown option, or one where SORTORDER or LABEL goes, is refused and\n"
    "nothing is done.\n"
    "\n"
    "OUTPUTFILE is created or emptied and receives one line: the extension of\n"
    "the first matching index file, or \".X00\" when none matches, then CR LF.\n"
    "Without it, the line goes to standard output. No line, report or trace\n"
    "is ever written into a file of the table, by any name.\n"
    "\n"
    "--explain     also tell, on standard error, what became of each file listed\n"
    "--codepage=N  compare in code page N, the one the table was written in:\n";

// What is compared when no page is named, wrapped as the pages are.
constexpr std::string_view kDefaultPage = "Without the option: " MORLENT_DEFAULT_CODE_PAGE ".";

// Opens with an LF of its own: the wrapped text before it ends with just one, so this makes the
// blank line between them.
constexpr std::string_view kAfterPages =
    "\n"
    "Exit status: 0 when the line was written, matched or not; 255 on Ctrl-C;\n"
    "125 for a command line that names no lookup (too few items, a label's\n"
    "quote not closed, no table name, a SORTORDER with a double quote: the\n"
    "usage line goes to standard error), or an unknown option or code page;\n"
    "5 when OUTPUTFILE or standard output is one of the table's own files,\n"
    "which is never written; 2 when the folder holds no file of the table;\n"
    "otherwise the code of the step that failed, or of an answer left unknown\n"
    "(a table folder that cannot be listed to its end, an index file that\n"
    "cannot be read), after a report such as \"Runtime error 003 at\n"
    "0002:0002.\" (see " MORLENT_MANUAL ").\n";

// The pages the program carries, DOS's OEM pages (all below 874) and then
// Windows' ones, a run of three or more numbers written as "a to b",
// wrapped under the option's text.
std::string PageLines() {
  // Starting with a word in the list means words.back() exists from the first pass on. Punctuation
  // is added to the last word, so it stays attached when the line is wrapped.
  std::vector<std::string> words{"DOS"};
  std::span<const CodePageTable> pages = KnownCodePages();
  // Relies on the pages being in ascending order, both for finding runs and for passing 874 just
  // once. Pages 860, 861, 862 and 863 give "860 to 863"; a run of two is written as two numbers,
  // one per pass.
  for (std::size_t at = 0; at < pages.size();) {
    std::size_t end = at + 1;
    while (end < pages.size() && pages[end].number == pages[end - 1].number + 1) {
      ++end;
    }
    // After a run, at stands just past it, so at - 1 is the run's last page and words.back() is
    // its number, which takes the comma.
    if (at > 0 && pages[at - 1].number < 874 && pages[at].number >= 874) {
      words.back() += ",";
      words.insert(words.end(), {"or", "Windows"});
    } else if (at > 0) {
      words.back() += ",";
    }
    if (end - at >= 3) {
      words.insert(words.end(),
                   {std::to_string(pages[at].number), "to", std::to_string(pages[end - 1].number)});
      at = end;
    } else {
      words.push_back(std::to_string(pages[at++].number));
    }
  }
  words.back() += ".";
  std::string text;
  for (const std::string& word : words) {
    text += word + " ";
  }
  return WrappedUnderOption(text + "A letter N lacks matches nothing.");
}

}  // namespace

std::string WrappedUnderOption(std::string_view text) {
  std::string lines;
  std::size_t column = 0;
  for (std::size_t at = 0; at < text.size(); ++at) {
    // For the last word find returns npos, which min turns into the end of the text. Two blanks in
    // a row give an empty word, which is skipped.
    std::size_t end = std::min(text.find(' ', at), text.size());
    std::string_view word = text.substr(at, end - at);
    if (!word.empty()) {
      // The 1 is the blank before the word: at column 70 a word of 8 letters ends at 79 and stays,
      // one of 9 moves down. Testing column first keeps an overlong word from leaving an empty
      // line at the start.
      if (column > 0 && column + 1 + word.size() > kLineWidth) {
        lines += "\n";
        column = 0;
      }
      if (column == 0) {
        lines.append(kPagesIndent, ' ');
        column = kPagesIndent;
      } else {
        lines += ' ';
        ++column;
      }
      lines += word;
      column += word.size();
    }
    at = end;
  }
  return lines + "\n";
}

const std::string& HelpText() {
  // Built at the first call and kept until the program ends, so callers may hold the reference or
  // views into it.
  static const std::string text = std::string(kBeforePages) + PageLines() +
                                  WrappedUnderOption(kDefaultPage) + std::string(kAfterPages);
  return text;
}

// The literals are joined at compile time, so MORLENT_VERSION has to be a string literal.
std::string VersionText() { return "morlent " MORLENT_VERSION "\n"; }

}  // namespace morlent
