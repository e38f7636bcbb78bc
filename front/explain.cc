#include "front/explain.h"

#include "front/escape.h"
#include "platform/error_codes.h"
#include "platform/file_name.h"
#include "platform/text_output.h"

namespace morlent {

namespace {

std::string Quoted(std::string_view text) {
  std::string quoted = "\"";
  quoted += EscapeForTerminal(text);
  quoted += '"';
  return quoted;
}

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

// A trace line that cannot be written is dropped: the trace must not change
// the run's result or status.
void WriteTraceLine(const std::string& line) {
  if (!line.empty()) {
    (void)WriteUnbuffered(StandardError(), line + std::string(kTextLineEnd));
  }
}

}  // namespace

std::string DescribeSearchStep(const SearchStep& step, const LookupArgs& args) {
  std::string line = EscapeForTerminal(step.name) + ": ";
  if (!step.candidate || step.judgement == nullptr) {
    line += "not an index file";
  } else if (step.judgement->verdict == Verdict::NotRegularFile) {
    line += "index file name, but not a regular file";
  } else {
    line += "index file, " + Reason(*step.judgement, args);
  }
  return line;
}

std::string DescribeSearchEnd(const SearchResult& result, const LookupArgs& args) {
  std::string table = Quoted(args.TableName) + " in " +
                      (args.TableDir.empty() ? std::string("the current directory")
                                             : Quoted(SystemPath(args.TableDir)));
  switch (result.status) {
    case 0:
      return {};
    case kFileNotFound:
      return "no file of table " + table;
    case kNoMoreFiles:
      return "no more files of table " + table;
    default:
      return "cannot list the files of table " + table + ": error " + std::to_string(result.status);
  }
}

SearchTrace ExplainTrace(const LookupArgs& args) {
  return [&args](const SearchStep& step) { WriteTraceLine(DescribeSearchStep(step, args)); };
}

void ExplainSearchEnd(const SearchResult& result, const LookupArgs& args) {
  WriteTraceLine(DescribeSearchEnd(result, args));
}

}  // namespace morlent
