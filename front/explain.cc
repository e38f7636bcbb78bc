/*
 * Words the --explain trace and writes it to standard error. The Describe functions only build
 * text, while the Explanation methods check whether a trace is wanted and pass that text to
 * WriteTraceLine. An empty string stands for "nothing to say" all the way through, and
 * WriteTraceLine drops it. Typed text, paths and header labels are escaped before they are joined
 * into a sentence. StandardFileRefused is the one method that can also write when no trace was
 * asked for.
 */
#include "front/explain.h"

#include <algorithm>

#include "front/escape.h"
#include "platform/code_page.h"
#include "platform/error_codes.h"
#include "platform/file_name.h"
#include "platform/text_output.h"

namespace morlent {

namespace {

// Takes text that is already escaped: a double quote inside it has been rewritten by then, so the
// closing quote added here can't be mistaken for part of the text.
std::string InQuotes(const std::string& escaped) {
  std::string quoted = "\"";
  quoted += escaped;
  quoted += '"';
  return quoted;
}

// Typed text, or a path.
std::string Quoted(std::string_view text) { return InQuotes(EscapeForTerminal(text)); }

// Header bytes as the text they are in set.
std::string Shown(std::string_view headerBytes, CharSet set) {
  return InQuotes(EscapeForTerminal(DecodeHeaderText(headerBytes, set)));
}

// The folder the system listed, where it is not the one typed (Windows
// drops a folder's trailing dots and blanks but in the \\?\ form): said
// after the typed one, so that no one looks for the table in the other.
std::string ListedAs(std::string_view typed, std::string_view listed) {
  std::string shown(listed);
  if (shown.starts_with("\\\\?\\UNC\\")) {
    shown.replace(0, 8, "\\\\");
  } else if (shown.starts_with("\\\\?\\") && !typed.starts_with("\\\\?\\")) {
    shown.erase(0, 4);
  }
  auto folded = [](std::string_view path) {
    std::string text(path);
    UpperCaseAscii(text);
    std::replace(text.begin(), text.end(), '/', '\\');
    return text;
  };
  if (typed.empty() || shown.empty() || folded(shown).ends_with(folded(typed))) {
    return {};
  }
  return " (listed as " + Quoted(shown) + ")";
}

// Why a candidate could not be judged.
std::string_view WhyNotJudged(Verdict verdict) {
  // The default stands for InUse. Reason calls this for just the three verdicts that carry an
  // error code, so a new verdict of that kind needs its own case here or it will read as "in use".
  switch (verdict) {
    case Verdict::CannotOpen:
      return "cannot be opened";
    case Verdict::CannotRead:
      return "cannot be read";
    default:
      return "in use by another program";
  }
}

std::string Reason(const IndexFileJudgement& j, const LookupArgs& args, CharSet set) {
  switch (j.verdict) {
    case Verdict::MatchedForward:
      return "match: label after the sort order is " + Shown(j.forwardLabel, set);
    case Verdict::MatchedBackward:
      return "match: label before the sort order is " + Shown(j.backwardLabel, set) +
             " (after it: " + Shown(j.forwardLabel, set) + ")";
    case Verdict::Gone:
      return "passed over: not there";
    // DescribeSearchStep words this verdict itself and doesn't call Reason for it; the case is
    // here to keep the switch complete.
    case Verdict::NotRegularFile:
      return {};
    case Verdict::CannotOpen:
    case Verdict::CannotRead:
    case Verdict::InUse:
      return "passed over: " + std::string(WhyNotJudged(j.verdict)) + " (error " +
             std::to_string(j.failure) + "), so its answer is unknown";
    case Verdict::TooShort:
      return "rejected: shorter than 2048 bytes";
    case Verdict::SortOrderAbsent:
      return "rejected: sort order " + Quoted(args.SortOrder) + " not found";
    case Verdict::NoBackwardLabel:
      return "rejected: label after the sort order is " + Shown(j.forwardLabel, set) +
             ", none before it within reach; wanted " + Quoted(args.IndexLabel);
    case Verdict::LabelsDiffer:
      return "rejected: label after the sort order is " + Shown(j.forwardLabel, set) +
             ", before it " + Shown(j.backwardLabel, set) + "; wanted " + Quoted(args.IndexLabel);
  }
  return {};
}

// A trace line that cannot be written is dropped: the trace must not change
// the run's result or status.
void WriteTraceLine(const std::string& line, CharSet set) {
  if (!line.empty()) {
    (void)WriteForPeople(StandardError(), line + std::string(kSystemLineEnd), set.codePage);
  }
}

}  // namespace

std::vector<std::string> DescribeTypedText(const LookupArgs& args, CharSet set,
                                           bool sortOrderWritten, bool indexLabelWritten,
                                           int setAside) {
  std::vector<std::string> lines;
  if (setAside != 0) {
    lines.push_back("the console's code page " + std::to_string(setAside) +
                    " is no page index files were written in, so the sort order and the "
                    "label are compared in the OEM code page " +
                    std::to_string(set.codePage));
  }
  // The cast matters where char is signed: byte 0xE9 would be -23 there and pass for ASCII, but as
  // unsigned it is 233.
  auto beyondAscii = [](std::string_view text) {
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) > 127; });
  };
  if (set == kBytesAsTyped && (beyondAscii(args.SortOrder) || beyondAscii(args.IndexLabel))) {
    lines.emplace_back(
        "the sort order or the label holds bytes above 127, compared as typed; for a table "
        "written in a DOS or Windows code page, name it with --codepage=N");
  }
  // Typed text that is no UTF-8 at all is not the code page's fault.
  std::string page = "code page " + std::to_string(set.codePage);
  // Called only for a text that could not be written in the code page. NextUtf8 moves at forward
  // itself, hence the loop without a step; the first sequence it can't read settles the reason,
  // and a text read to its end leaves the code page as the cause.
  auto why = [&](std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
      if (!NextUtf8(text, at)) {
        return std::string(" is not UTF-8");
      }
    }
    return " has a character that " + page + " lacks";
  };
  if (!sortOrderWritten) {
    lines.push_back("the sort order " + Quoted(args.SortOrder) + why(args.SortOrder) +
                    ", so no index file can match");
  }
  if (!indexLabelWritten) {
    lines.push_back("the label " + Quoted(args.IndexLabel) + why(args.IndexLabel) +
                    ", so no index file can match");
  }
  return lines;
}

std::string DescribeSearchStep(const SearchStep& step, const LookupArgs& args, CharSet set) {
  std::string line = EscapeForTerminal(step.name) + ": ";
  // A step without a judgement is worded like a file that is no candidate, and this test must come
  // first because the branches below dereference the pointer. A full line reads: T.XG1: index
  // file, rejected: shorter than 2048 bytes.
  if (!step.candidate || step.judgement == nullptr) {
    line += "not an index file";
  } else if (step.judgement->verdict == Verdict::NotRegularFile) {
    line += "index file name, but not a regular file";
  } else {
    line += "index file, " + Reason(*step.judgement, args, set);
  }
  return line;
}

std::string DescribeSearchEnd(const SearchResult& result, const LookupArgs& args) {
  // The name found by the search is preferred, and the typed one serves when the search has none.
  // The phrase comes out as "T" in the current directory, or with the quoted folder and, where it
  // differs, the folder as listed.
  std::string table = Quoted(result.tableName.empty() ? args.TableName : result.tableName) +
                      " in " +
                      (args.TableDir.empty() ? std::string("the current directory")
                                             : Quoted(SystemPath(args.TableDir))) +
                      ListedAs(SystemPath(args.TableDir), result.listedDir);
  std::string stop =
      ", so the answer is unknown and the run stops: error " + std::to_string(result.unknownCode);
  // An unknown answer is told before the status is looked at, so a run that stops is not described
  // as a plain "no more files". Only None goes on to the second switch; there, a status other than
  // the two named gives no closing line.
  switch (result.unknown) {
    case Unknown::None:
      break;
    case Unknown::NoTableFiles:
      return "no file of table " + table +
             ", so there is no table to look in (check the table's path) and the run stops: "
             "error " +
             std::to_string(result.unknownCode);
    case Unknown::FolderNotListed:
      return "cannot list the files of table " + table + stop;
    case Unknown::ListingCutShort:
      return "the listing of the files of table " + table + " broke off" + stop;
    case Unknown::Candidate:
      return "no more files of table " + table + ", but " + Quoted(result.unknownCandidate) +
             " could not be judged (" + std::string(WhyNotJudged(result.unknownVerdict)) + ")" +
             stop;
  }
  switch (result.status) {
    case kFileNotFound:
      return "no file of table " + table;
    case kNoMoreFiles:
      return "no more files of table " + table;
    default:
      return {};
  }
}

std::string DescribeResultRefusal(ResultRefusal why, std::string_view name,
                                  const LookupArgs& args) {
  // The error numbers are literals in these sentences, 123 for a stream name and 5 for the others.
  // If a refusal comes to end with another code, its text has to be changed along with it.
  static constexpr std::string_view kNoLine = ", so no line is written to it: error ";
  switch (why) {
    case ResultRefusal::None:
      break;
    case ResultRefusal::TableFileName:
      return "the result file " + Quoted(name) + " is named as a file of table " +
             Quoted(args.TableName) + " in the table's folder" + std::string(kNoLine) + "5";
    case ResultRefusal::TableFile:
      return "the result file is the table's file " + Quoted(name) + std::string(kNoLine) + "5";
    case ResultRefusal::HeaderSized:
      return "the result file " + Quoted(name) +
             " holds 2048 bytes or more, as an index file does" + std::string(kNoLine) + "5";
    case ResultRefusal::Stream:
      return "the result file " + Quoted(name) + " names a stream of a file" +
             std::string(kNoLine) + "123";
    case ResultRefusal::Denied:
      return "the result file " + Quoted(name) +
             " cannot be opened for writing (access denied, read-only, or a folder)" +
             std::string(kNoLine) + "5";
  }
  return {};
}

void Explanation::ResultRefused(ResultRefusal why, std::string_view name) const {
  if (wanted_) {
    WriteTraceLine(DescribeResultRefusal(why, name, args_), set_);
  }
}

void Explanation::StandardFileRefused(bool output, std::string_view tableFile, bool empty,
                                      bool appending, TextFile& other) const {
  // Three outcomes: a refused standard output goes into the trace when one is wanted; otherwise an
  // empty table file is reported on the other standard file, trace or not; otherwise nothing is
  // said.
  std::string which = output ? "standard output" : "standard error";
  std::string emptied;
  if (empty) {
    emptied = ", which is empty";
    // Opening to append does not empty a file, so the advice about ">" is left out then.
    if (!appending) {
      emptied +=
          ": if it was named with \">\", the shell emptied it before morlent started; "
          "restore it from a copy";
    }
  }
  // The trace itself goes to standard error, so it can't carry the news that standard error is the
  // table's file. That case falls to the branch below, which writes to other.
  if (wanted_ && output) {
    WriteTraceLine(which + " is the table's file " + Quoted(tableFile) + emptied +
                       (empty ? "" : ", so nothing is written to it"),
                   set_);
  } else if (empty) {
    (void)WriteForPeople(other,
                         "morlent: " + which + " is the table's file " + Quoted(tableFile) +
                             emptied + std::string(kSystemLineEnd),
                         set_.codePage);
  }
}

void Explanation::TypedText(bool sortOrderWritten, bool indexLabelWritten) const {
  if (!wanted_) {
    return;
  }
  for (const std::string& line :
       DescribeTypedText(args_, set_, sortOrderWritten, indexLabelWritten, setAside_)) {
    WriteTraceLine(line, set_);
  }
}

SearchTrace Explanation::Steps() const {
  if (!wanted_) {
    return {};
  }
  // The returned function holds this, and args_ is a reference: both the Explanation and the
  // LookupArgs it was made from must outlive the search that calls it.
  return [this](const SearchStep& step) {
    WriteTraceLine(DescribeSearchStep(step, args_, set_), set_);
  };
}

void Explanation::SearchEnd(const SearchResult& result) const {
  if (wanted_) {
    WriteTraceLine(DescribeSearchEnd(result, args_), set_);
  }
}

}  // namespace morlent
