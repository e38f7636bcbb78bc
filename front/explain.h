// The --explain trace of a lookup: one line on standard error for each file
// of the table that the search met, and a closing line when none passed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "front/command_line.h"
#include "index/char_set.h"
#include "index/search.h"
#include "platform/text_output.h"

namespace morlent {

// The lines of the trace before the search, on how the sort order and the
// label are compared: bytes beyond ASCII compared as typed, for want of a
// code page, and a text that set cannot write (the search is then not made).
// setAside is the console's code page when it was no page index files were
// written in, and set the OEM page taken instead.
std::vector<std::string> DescribeTypedText(const LookupArgs& args, CharSet set,
                                           bool sortOrderWritten, bool indexLabelWritten,
                                           int setAside = 0);

// The line of the trace for a step of the search, without its line end;
// header text is shown as set reads it.
std::string DescribeSearchStep(const SearchStep& step, const LookupArgs& args, CharSet set);

// The closing line of the trace when no candidate passed; empty otherwise.
std::string DescribeSearchEnd(const SearchResult& result, const LookupArgs& args);

// Why the result file was refused: a name of the table's files in the
// table's folder, one of the table's files by identity, a file of a header
// block's size or more, a name with a stream (Windows).
enum class ResultRefusal { None, TableFileName, TableFile, HeaderSized, Stream, Denied };

// The line of the trace for a refused result file; name is the name that
// was refused, or the table's file it is.
std::string DescribeResultRefusal(ResultRefusal why, std::string_view name, const LookupArgs& args);

// The trace of one lookup, made for every lookup: it writes those lines to
// standard error, as text for people, only when --explain asked for it.
class Explanation {
 public:
  Explanation(const LookupArgs& args, CharSet set, bool wanted, int setAside)
      : args_(args), set_(set), wanted_(wanted), setAside_(setAside) {}

  void TypedText(bool sortOrderWritten, bool indexLabelWritten) const;

  // What the search calls for each step; none when no trace is wanted, so
  // that the search asks the system nothing on its account.
  SearchTrace Steps() const;

  // The closing line, if any.
  void SearchEnd(const SearchResult& result) const;

  // Why the result file takes no line.
  void ResultRefused(ResultRefusal why, std::string_view name) const;

  // Standard output (output), or standard error, is the table's file
  // tableFile and takes nothing. An empty one is said to be so, with what a
  // shell's ">" does (unless it was opened to append, as ">>" opens): in the
  // trace, else on the other standard file, other.
  void StandardFileRefused(bool output, std::string_view tableFile, bool empty, bool appending,
                           TextFile& other) const;

 private:
  const LookupArgs& args_;
  CharSet set_;
  bool wanted_;
  int setAside_;
};

}  // namespace morlent
