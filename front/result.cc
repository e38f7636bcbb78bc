#include "front/result.h"

#include "platform/run.h"
#include "platform/text_output.h"

namespace morlent {

void WriteResult(std::string_view extension, const std::string& resultFile) {
  TextFile file;
  TextFile* out = &StandardOutput();
  if (!resultFile.empty()) {
    StopOnFailure(CreateText(file, resultFile), Place::ResultCreate);
    out = &file;
  }
  StopOnFailure(WriteDosLine(*out, extension.empty() ? kNoIndexExtension : extension),
                Place::ResultLineEnd);
  // Standard output is never closed; what it holds goes out at the end of the run.
  if (out == &file) {
    StopOnFailure(CloseText(file), Place::ResultClose);
  }
}

}  // namespace morlent
