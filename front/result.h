// The one output of a lookup: the result line naming the extension of the
// matching index file, or ".X00", then CR LF; and the guard that keeps it,
// and every report, out of the table's own files.
#pragma once

#include <string>
#include <string_view>

#include "front/explain.h"
#include "index/table_files.h"
#include "platform/text_output.h"

namespace morlent {

inline constexpr std::string_view kNoIndexExtension = ".X00";

// The judge of the standard files that the lookup holds while the table's
// files are unknown (a regular file may be one of them): by identity,
// against the table's files. One that is none of them takes text from
// then on, what was held for it first; one that is one of them is given up
// (its reports go to the other, the answer to standard output is refused).
class StandardFilesJudge {
 public:
  StandardFilesJudge(TableFiles& table, const Explanation& explanation)
      : table_(table), explanation_(explanation) {}

  // Holds both standard files, with this judge: each is asked what it is
  // at its first byte, and one that is no regular file is let go then.
  void Hold();

  // Judges, once the search is done, each held file that has text to take:
  // standard output when the answer goes there (answerToOutput), and
  // either with text held for it (the trace); and either that is empty,
  // which may be a file of the table a shell emptied before the run. One
  // that cannot be told apart stops the run with the code of the failure;
  // one that takes nothing stays held, judged only if a report comes.
  // Whether the run must give no answer: standard output is the table's
  // file and the answer goes there, or a standard file is an empty file of
  // the table, whose loss the answer may already reflect.
  bool JudgeWhatIsWritten(bool answerToOutput);

  // Judges, for a run that refuses its command line, each held file with
  // text to take, without stopping: one that is none of the table's files
  // takes it, one that cannot be told takes nothing. status, or 5 when one
  // is a file of the table.
  int RefusalStatus(int status);

 private:
  enum class Told { None, TableFile, Unknown };
  Told Tell(TextFile& file, bool mustKnow);

  TableFiles& table_;
  const Explanation& explanation_;
  bool answerToOutput_ = true;  // until the lookup says where its answer goes
};

// Creates or opens resultFile, a system path (standard output when empty),
// and writes the line for extension, that of the index file found (empty
// when none was). Every step is strict. The file is opened, links
// followed, in its folder opened once, and judged before anything is
// written to it, by what the system says of the file opened: it is refused
// with code 5 when it is one of the table's files (by identity), a regular
// file of a header block's size or more (every index file is, no result
// line is), or a name of the table's files in the table's folder (before
// it is created). Only then is it emptied and written. On Windows a name
// with a stream (CUST.db:x) is refused with code 123.
void WriteResult(std::string_view extension, const std::string& resultFile, TableFiles& table,
                 const Explanation& explanation);

}  // namespace morlent
