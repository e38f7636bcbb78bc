#include "index/search.h"

#include <utility>

#include "index/check_index.h"
#include "platform/ascii.h"
#include "platform/char_set.h"
#include "platform/dir_search.h"
#include "platform/file_name.h"

namespace morlent {

bool IsCandidateExtension(std::string_view ext) {
  return ext.size() == 4 && ext[0] == '.' && UpperCaseAscii(ext[1]) == 'X' &&
         static_cast<unsigned char>(UpperCaseAscii(ext[2])) > 'F';
}

SearchResult FindIndexFile(const std::string& dir, std::string_view tableName,
                           std::string_view sortOrder, std::string_view indexLabel, CharSet names,
                           const SearchTrace& trace) {
  DirSearch search;
  SearchResult result;
  for (result.status = search.First(dir, tableName); result.status == 0;
       result.status = search.Next()) {
    SearchStep step{.name = search.Name()};
    // The name is judged, and answered, in the header's character set; one
    // it cannot write is no index file's.
    std::string headerName = HeaderName(step.name, names).value_or("");
    std::string_view ext = SplitFileName(headerName).ext;
    step.candidate = IsCandidateExtension(ext);
    HeaderJudgement judgement{Verdict::NotRegularFile, {}, {}};
    if (step.candidate) {
      // The open file is what the check trusts; only an entry the listing
      // already shows to be no file is spared the open.
      if (search.Kind() != EntryKind::NotRegularFile) {
        judgement = CheckIndexFile(dir + std::string(step.name), sortOrder, indexLabel);
      }
      step.judgement = &judgement;
    } else if (!trace || search.ResolveKind() != EntryKind::RegularFile) {
      // Only a trace tells of other files, and only of regular ones.
      continue;
    }
    if (trace) {
      trace(step);
    }
    if (judgement.Matched()) {
      result.extension = ext;
      UpperCaseAscii(result.extension);
      result.foundName = std::move(headerName);
      UpperCaseAscii(result.foundName);
      break;
    }
  }
  return result;
}

}  // namespace morlent
