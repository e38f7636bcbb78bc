#include "index/search.h"

#include "front/text.h"
#include "index/check_index.h"
#include "platform/dir_search.h"
#include "platform/file_name.h"

namespace morlent {

bool IsCandidateExtension(std::string_view ext) {
  return ext.size() == 4 && ext[0] == '.' && UpperCaseAscii(ext[1]) == 'X' &&
         static_cast<unsigned char>(UpperCaseAscii(ext[2])) > 'F';
}

std::string FindIndexFile(const LookupArgs& args, const SearchTrace& trace) {
  std::string dir = SystemPath(args.TableDir);
  DirSearch search;
  int status = search.First(dir, args.TableName);
  for (; status == 0; status = search.Next()) {
    SearchStep step{.name = search.Name()};
    step.candidate = IsCandidateExtension(SplitFileName(step.name).ext);
    // The listing gives the type of most entries; only a candidate is worth
    // asking the system about the rest.
    if (step.candidate) {
      step.ordinaryFile = search.IsOrdinaryFile();
    }
    HeaderJudgement judgement;
    if (step.candidate && step.ordinaryFile) {
      judgement = CheckIndexFile(dir + std::string(step.name), args.SortOrder, args.IndexLabel);
      step.judgement = &judgement;
    }
    if (trace) {
      trace(step);
    }
    if (judgement.Matched()) {
      break;
    }
  }
  if (trace) {
    SearchStep closing;
    closing.last = true;
    closing.status = status;
    trace(closing);
  }
  if (status != 0) {
    return {};
  }
  std::string found(search.Name());
  UpperCaseAscii(found);
  return found;
}

}  // namespace morlent
