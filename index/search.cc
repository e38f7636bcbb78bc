#include "index/search.h"

#include <array>
#include <cstdint>
#include <utility>

#include "index/char_set.h"
#include "index/check_index.h"
#include "index/dir_search.h"
#include "index/report_places.h"
#include "platform/code_page.h"
#include "platform/error_codes.h"
#include "platform/file_name.h"
#include "platform/run.h"

namespace morlent {

namespace {

// No DOS name held a control byte; one in the answer would break the result
// line (a line feed makes it two lines) or reach a terminal.
bool IsControlByte(char c) {
  auto byte = static_cast<unsigned char>(c);
  return byte < 32 || byte == 127;
}

}  // namespace

bool IsCandidateExtension(std::string_view ext) {
  return ext.size() == 4 && ext[0] == '.' && UpperCaseAscii(ext[1]) == 'X' &&
         static_cast<unsigned char>(UpperCaseAscii(ext[2])) > 'F' && !IsControlByte(ext[2]) &&
         !IsControlByte(ext[3]);
}

SearchResult FindIndexFile(const std::string& dir, std::string_view tableName,
                           std::string_view sortOrder, std::string_view indexLabel, CharSet names,
                           const SearchTrace& trace) {
  TableFiles table;
  return FindIndexFile(table, dir, tableName, sortOrder, indexLabel, names, trace);
}

SearchResult FindIndexFile(TableFiles& table, const std::string& dir, std::string_view tableName,
                           std::string_view sortOrder, std::string_view indexLabel, CharSet names,
                           const SearchTrace& trace, bool judge) {
  DirSearch& search = table.Search();
  SearchResult result;
  std::array<std::uint8_t, 256> systemLeadBytes{};
  LeadBytes leadBytes = LeadBytesOf(names, systemLeadBytes);
  result.status = search.First(dir, tableName);
  result.tableName = search.TableName();
  result.listedDir = search.Dir();
  std::string unknownName;  // the first candidate that could not be judged
  IndexFileJudgement unknownJudgement;
  for (; result.status == 0; result.status = search.Next()) {
    if (search.Hidden()) {
      // Never a candidate, never told of: only the guard knows it.
      if (IsTableFileExtension(SplitFileName(search.Name()).ext)) {
        table.Note(search.Name(), false);
      }
      continue;
    }
    SearchStep step{.name = search.Name()};
    // Only the extension is judged, and answered, in the header's character
    // set; one it cannot write is no index file's.
    std::string ext = ListedNameForHeader(SplitFileName(step.name).ext, names).value_or("");
    step.candidate = IsCandidateExtension(ext);
    IndexFileJudgement judgement{Verdict::NotRegularFile, {}, {}};
    if (step.candidate && judge) {
      judgement = CheckIndexFile(search.Listed(), sortOrder, indexLabel, leadBytes);
      StopOnFailure(judgement.closeFailure, kCandidateClosePlace);
      if (judgement.verdict == Verdict::Gone) {
        if (int code = search.FolderStillThere(); code != 0) {
          judgement.verdict = Verdict::CannotOpen;
          judgement.failure = code;
        }
      }
      step.judgement = &judgement;
    }
    if (step.candidate || IsTableFileExtension(SplitFileName(step.name).ext)) {
      table.Note(step.name);
    }
    if (!step.candidate && (!trace || search.ResolveKind() != EntryKind::RegularFile)) {
      // Only a trace tells of other files, and only of regular ones.
      continue;
    }
    if (trace) {
      trace(step);
    }
    if (judgement.Matched()) {
      result.extension = std::move(ext);
      UpperCaseHeaderText(result.extension, leadBytes);
      result.foundName = step.name;
      return result;  // a file not judged before the match does not matter
    }
    if (judgement.Unknown() && unknownName.empty()) {
      unknownName = step.name;
      unknownJudgement = judgement;
    }
  }
  if (result.status == kFileNotFound || result.status == kNoMoreFiles) {
    // The folder was listed to its end: only a candidate not judged leaves
    // the answer open, and a folder with no file of the table holds no
    // table at all (a mistyped path, an empty variable for the table), for
    // which ".X00" would pass for an answer. A pattern names no one table.
    table.ListedToEnd();
    if (!table.Any() && tableName.find_first_of("*?") == std::string_view::npos) {
      result.unknown = Unknown::NoTableFiles;
      result.unknownCode = kFileNotFound;
    } else if (!unknownName.empty()) {
      result.unknown = Unknown::Candidate;
      result.unknownCode = unknownJudgement.failure;
      result.unknownCandidate = std::move(unknownName);
      result.unknownVerdict = unknownJudgement.verdict;
    }
  } else {
    // A folder that cannot be listed (not there, a share not connected, held
    // by another program) or whose listing broke off may hold the match.
    result.unknown = search.Began() ? Unknown::ListingCutShort : Unknown::FolderNotListed;
    result.unknownCode = result.status;
    // A folder that is not there holds no file of any table.
    if (result.unknown == Unknown::FolderNotListed &&
        (result.status == kPathNotFound || result.status == kFileNotFound)) {
      table.ListedToEnd();
    } else {
      table.ListingFailed(result.status);
    }
  }
  return result;
}

}  // namespace morlent
