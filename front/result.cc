#include "front/result.h"

#include "front/places.h"
#include "index/header_block.h"
#include "index/search.h"
#include "platform/dir_search.h"
#include "platform/error_codes.h"
#include "platform/file_name.h"
#include "platform/run.h"
#include "platform/text_output.h"

namespace morlent {

void RefuseTableFileAsResult(const std::string& resultFile, const std::string& tableDir,
                             std::string_view tableName) {
  if (resultFile.empty()) {
    return;  // standard output
  }
  PathLook look = LookAtSystemPath(resultFile);
  bool tableSized = look.regularFile && look.size >= static_cast<long long>(kHeaderBlockSize);
  FileNameParts parts = SplitFileName(resultFile);
  bool tableNamed =
      (EndsWithDb(parts.ext) || IsCandidateExtension(parts.ext)) &&
      MatchesTableName(std::string_view(resultFile).substr(parts.dir.size()), tableName) &&
      SameFolder(std::string(parts.dir), tableDir);
  CheckInterrupt();  // a look at a folder can wait on a network file system
  if (tableSized || tableNamed) {
    RunErrorStop(kAccessDenied, kResultCreatePlace);
  }
}

void WriteResult(std::string_view extension, const std::string& resultFile) {
  TextFile file;
  TextFile* out = &StandardOutput();
  if (!resultFile.empty()) {
    StopOnFailure(CreateText(file, resultFile), kResultCreatePlace);
    out = &file;
  }
  StopOnFailure(WriteDosLine(*out, extension.empty() ? kNoIndexExtension : extension),
                kResultLineEndPlace);
  // Standard output is never closed; what it holds goes out at the end of the run.
  if (out == &file) {
    StopOnFailure(CloseText(file), kResultClosePlace);
  }
}

}  // namespace morlent
