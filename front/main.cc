// The program's entry: take the command line, read it, look up, write the
// line, end.
#include "front/command_line.h"
#include "front/explain.h"
#include "front/help_text.h"
#include "front/lookup.h"
#include "front/print.h"
#include "front/result.h"
#include "platform/command_tail.h"
#include "platform/run.h"

int main(int argc, char** argv) {
  using namespace morlent;
  StartUp();
  Request request = ParseCommandLine(TakeCommandLine(argc, argv));
  switch (request.action) {
    // The cases that call EndRun have no break: they count on it not returning, so that only
    // Lookup gets past the switch.
    case Action::Usage:
      PrintUsageLine();
      EndRun(0);
    case Action::Help:
      PrintInformation(HelpText());
      EndRun(0);
    case Action::Version:
      PrintInformation(VersionText());
      EndRun(0);
    case Action::NoLookup:
    case Action::BadOption:
      EndRun(RefuseCommandLine(request));  // nothing else is done
    case Action::Lookup:
      break;
  }
  Explanation explanation(request.args, request.charSet, request.options.explain,
                          request.setAsideConsolePage);
  TableFiles table;
  // The judge keeps references to table and explanation, so both are declared before it and
  // outlive it.
  StandardFilesJudge judge(table, explanation);
  // Must come before WriteResult: the search fills table, against which an existing result file is
  // judged before it is emptied.
  SearchResult found = LookUp(request, explanation, table, judge);
  WriteResult(found.extension, request.resultFile, table, explanation);
  EndRun(0);
}
