// The program's entry: start-up, the parse, the search, the result line, the
// end of the run.
#include <optional>
#include <string>

#include "front/command_line.h"
#include "front/explain.h"
#include "front/result.h"
#include "index/places.h"
#include "index/search.h"
#include "platform/char_set.h"
#include "platform/command_tail.h"
#include "platform/file_name.h"
#include "platform/run.h"

int main(int argc, char** argv) {
  using namespace morlent;
  StartUp();
  LookupArgs args;
  Options options;
  if (!ParseCommandLine(TakeCommandLine(argc, argv), args, options)) {
    EndRun(0);
  }
  // The sort order and the label are written in the headers' code page;
  // one that cannot be written there matches no header, so nothing is
  // searched for it.
  CharSet set = options.codePage ? CharSet{.codePage = *options.codePage} : DefaultCharSet();
  std::optional<std::string> sortOrder = EncodeForHeader(args.SortOrder, set);
  std::optional<std::string> indexLabel = EncodeForHeader(args.IndexLabel, set);
  if (options.explain) {
    ExplainTypedText(args, set, sortOrder.has_value(), indexLabel.has_value());
  }
  std::string resultFile = SystemPath(args.OutputFile);
  std::string tableDir = SystemPath(args.TableDir);
  RefuseTableFileAsResult(resultFile, tableDir, args.TableName);
  SearchResult found;
  if (sortOrder && indexLabel) {
    // Typed paths become system paths once, here.
    found = FindIndexFile(tableDir, args.TableName, *sortOrder, *indexLabel, set,
                          options.explain ? ExplainTrace(args, set) : SearchTrace{});
    if (options.explain) {
      ExplainSearchEnd(found, args, set);
    }
  }
  // No line when the answer is unknown: ".X00" would pass for a lookup that
  // found no index file.
  if (found.unknownCode != 0) {
    RunErrorStop(found.unknownCode, found.inUse ? kCandidateInUsePlace : kListingCutShortPlace);
  }
  WriteResult(found.extension, resultFile);
  EndRun(0);
}
