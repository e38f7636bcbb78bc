// The program's entry: start-up, the parse, the search, the result line, the
// end of the run.
#include "front/command_line.h"
#include "front/explain.h"
#include "front/result.h"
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
  // Typed paths become system paths once, here, and the sort order and the
  // label take the header's character set.
  SearchResult found = FindIndexFile(SystemPath(args.TableDir), args.TableName,
                                     HeaderText(args.SortOrder), HeaderText(args.IndexLabel),
                                     options.explain ? ExplainTrace(args) : SearchTrace{});
  if (options.explain) {
    ExplainSearchEnd(found, args);
  }
  WriteResult(found.extension, SystemPath(args.OutputFile));
  EndRun(0);
}
