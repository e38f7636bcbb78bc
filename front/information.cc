/*
 * Prints the help and version texts and words the --explain trace of a search. ExplainTrace and
 * ExplainEnd return functions for the search to call; each describes what it is given as text
 * ending with LF and passes it to WriteDiagnostic. DescribeSearchStep leaves the wording of a
 * verdict to Reason, while DescribeSearchEnd goes by the status of the whole search. Names, typed
 * text and header labels pass through EscapeForTerminal on their way into a line.
 */
#include "front/information.h"

#include "platform/error_codes.h"
#include "platform/file_name.h"
#include "platform/runtime.h"
#include "platform/text_output.h"

namespace morlent {

// A const at namespace scope is private to its source file unless declared extern first, so the
// header with that declaration must stay included above.
const std::string_view kHelpText =
    "Usage: morlent TABLE SORTORDER LABEL OUTPUTFILE\n"
    "       morlent --explain TABLE SORTORDER LABEL OUTPUTFILE\n"
    "       morlent --help | --version\n"
    "\n"
    "Find which index file of a table was built under LABEL for SORTORDER.\n"
    "\n"
    "TABLE is the table's path, \".db\" optional. Its index files are the files\n"
    "beside it whose extension is \".X\", a character above \"F\" and one more\n"
    "(such as .XG1); their header blocks are checked in directory order.\n"
    "SORTORDER and LABEL are compared without regard to ASCII letter case.\n"
    "\n"
    "The third argument is the label: it is put between double quotes on the\n"
    "command line that morlent reads, so it may hold blanks. If any argument\n"
    "holds a double quote, the arguments are only joined with blanks.\n"
    "\n"
    "OUTPUTFILE is created or emptied and receives one line: the extension of\n"
    "the first matching index file, or \".X00\" when none matches, then CR LF.\n"
    "Without it, the line goes to standard output.\n"
    "\n"
    "--explain  also tell, on standard error, what became of each file listed\n"
    "\n"
    "Exit status: 0 when the line was written, matched or not; 255 on Ctrl-C;\n"
    "otherwise the code of a failed output step, after a report such as\n"
    "\"Runtime error 003 at 0002:0002.\" (see morlent(1)).\n";

std::string VersionText() { return "morlent " MORLENT_VERSION "\n"; }

void PrintInformation(std::string_view text) {
  TextFile& out = StandardOutput();
  int code = WriteText(out, text);
  // Flushed here so that a failure to send out buffered text is still caught; after a failed write
  // the flush is skipped, and Strict gets the first error.
  if (code == 0) {
    code = FlushText(out);
  }
  Strict(code, Place::InformationText);
}

std::string EscapeForTerminal(std::string_view text) {
  std::string out;
  for (char c : text) {
    // As a signed char, a byte above 127 would be negative and give wrong digits in the shifts
    // below.
    auto byte = static_cast<unsigned char>(c);
    // The backslash is escaped too, as \134, so that a backslash in the result always begins an
    // escape.
    if (byte < 32 || byte >= 127 || byte == '\\') {
      out += '\\';
      // Always three octal digits, so that a digit following in the text is not taken for part of
      // the escape. Byte 27 gives 0, 3, 3 and is written \033. The top digit needs no mask, being
      // at most 3 for a byte of 255. A letter beyond ASCII in UTF-8 comes out byte by byte: C3 A9
      // becomes \303\251.
      out += static_cast<char>('0' + (byte >> 6));
      out += static_cast<char>('0' + ((byte >> 3) & 7));
      out += static_cast<char>('0' + (byte & 7));
    } else {
      out += c;
    }
  }
  return out;
}

namespace {

std::string Quoted(std::string_view text) { return "\"" + EscapeForTerminal(text) + "\""; }

// Gives the part of a step's line after "index file, ". The two labels come from the judgement,
// the wanted ones from args.
std::string Reason(const HeaderJudgement& j, const LookupArgs& args) {
  switch (j.verdict) {
    case Verdict::MatchedForward:
      return "match: label after the sort order is " + Quoted(j.forwardLabel);
    case Verdict::MatchedBackward:
      return "match: label before the sort order is " + Quoted(j.backwardLabel) +
             " (after it: " + Quoted(j.forwardLabel) + ")";
    case Verdict::CannotOpen:
      return "rejected: cannot be opened";
    case Verdict::NotRegularFile:
      // Not reached from DescribeSearchStep, which has its own wording for this verdict.
      return {};
    case Verdict::CannotRead:
      return "rejected: cannot be read";
    case Verdict::TooShort:
      return "rejected: shorter than 2048 bytes";
    case Verdict::StringsOverrun:
      return "rejected: the name strings run past the header block";
    case Verdict::SortOrderAbsent:
      return "rejected: sort order " + Quoted(args.SortOrder) + " not found";
    case Verdict::NoBackwardLabel:
      return "rejected: label after the sort order is " + Quoted(j.forwardLabel) +
             ", none before it within reach; wanted " + Quoted(args.IndexLabel);
    case Verdict::LabelsDiffer:
      return "rejected: label after the sort order is " + Quoted(j.forwardLabel) + ", before it " +
             Quoted(j.backwardLabel) + "; wanted " + Quoted(args.IndexLabel);
  }
  return {};
}

}  // namespace

std::string DescribeSearchStep(const SearchStep& step, const LookupArgs& args) {
  std::string line = EscapeForTerminal(step.name) + ": ";
  // The null test guards the reads of the judgement in the branches below.
  if (!step.candidate || step.judgement == nullptr) {
    line += "not an index file";
  } else if (step.judgement->verdict == Verdict::NotRegularFile) {
    line += "index file name, but not a regular file";
  } else {
    line += "index file, " + Reason(*step.judgement, args);
  }
  return line + "\n";
}

std::string DescribeSearchEnd(const SearchResult& result, const LookupArgs& args) {
  std::string table = Quoted(args.TableName) + " in " +
                      (args.TableDir.empty() ? std::string("the current directory")
                                             : Quoted(SystemPath(args.TableDir)));
  switch (result.status) {
    // A status of 0 has no closing line; ExplainEnd still hands the empty text to WriteDiagnostic.
    case 0:
      return {};
    case kFileNotFound:
      return "no file of table " + table + "\n";
    case kNoMoreFiles:
      return "no more files of table " + table + "\n";
    default:
      // Any status besides the two ordinary ends of a listing is shown as an error number.
      return "cannot list the files of table " + table + ": error " +
             std::to_string(result.status) + "\n";
  }
}

SearchTrace ExplainTrace(const LookupArgs& args) {
  // Holds args by reference, so the LookupArgs must outlive the returned function; the same goes
  // for ExplainEnd.
  return [&args](const SearchStep& step) { WriteDiagnostic(DescribeSearchStep(step, args)); };
}

SearchEndReport ExplainEnd(const LookupArgs& args) {
  return [&args](const SearchResult& result) { WriteDiagnostic(DescribeSearchEnd(result, args)); };
}

}  // namespace morlent
