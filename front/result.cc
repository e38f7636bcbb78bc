#include "front/result.h"

#include "index/search.h"
#include "platform/char_set.h"
#include "platform/file_name.h"
#include "platform/run.h"
#include "platform/text_output.h"

namespace morlent {

void WriteResult(std::string_view foundName, const std::string& outputFile) {
  TextFile file;
  TextFile* out = &StandardOutput();
  if (!outputFile.empty()) {
    Strict(CreateText(file, outputFile), Place::ResultCreate);
    out = &file;
  }
  std::string_view ext = foundName.empty() ? kNoIndexExtension : SplitFileName(foundName).ext;
  Strict(WriteLine(*out, ext), Place::ResultLineEnd);
  // Standard output is never closed; what it holds goes out at the end of the run.
  if (out == &file) {
    Strict(CloseText(file), Place::ResultClose);
  }
}

void RunLookup(const LookupArgs& args, const SearchTrace& trace, const SearchEndReport& report) {
  // Typed paths become system paths once, here, and the sort order and the
  // label take the header's character set.
  SearchResult result =
      FindIndexFile(SystemPath(args.TableDir), args.TableName, HeaderText(args.SortOrder),
                    HeaderText(args.IndexLabel), trace);
  if (report) {
    report(result);
  }
  WriteResult(result.foundName, SystemPath(args.OutputFile));
}

}  // namespace morlent
