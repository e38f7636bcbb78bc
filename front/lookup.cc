#include "front/lookup.h"

#include <optional>
#include <string>

#include "front/print.h"
#include "front/report_places.h"
#include "front/result.h"
#include "index/char_set.h"
#include "index/report_places.h"
#include "platform/run.h"
#include "platform/text_output.h"

namespace morlent {

SearchResult LookUp(const Request& request, const Explanation& explanation, TableFiles& table,
                    StandardFilesJudge& judge) {
  const LookupArgs& args = request.args;
  // A standard file that is a regular file may be one of the table's: it
  // takes nothing, trace and reports included, until it is known not to be.
  judge.Hold();
  // The sort order and the label are written in the headers' code page;
  // one that cannot be written there matches no header, so no index file
  // is opened for it: the table's files are listed all the same.
  std::optional<std::string> sortOrder = EncodeForHeader(args.SortOrder, request.charSet);
  std::optional<std::string> indexLabel = EncodeForHeader(args.IndexLabel, request.charSet);
  explanation.TypedText(sortOrder.has_value(), indexLabel.has_value());
  bool searchable = sortOrder && indexLabel;
  SearchResult found =
      FindIndexFile(table, request.tableDir, args.TableName, searchable ? *sortOrder : "",
                    searchable ? *indexLabel : "", request.charSet,
                    searchable ? explanation.Steps() : SearchTrace{}, searchable);
  if (searchable || found.unknown != Unknown::None) {
    explanation.SearchEnd(found);
  }
  // A stop's report goes where it may: to a standard file known to be none
  // of the table's files, judged when the report is made.
  switch (found.unknown) {
    case Unknown::None:
      break;
    case Unknown::FolderNotListed:
    case Unknown::NoTableFiles:
      RunErrorStop(found.unknownCode, kFolderNotListedPlace);
    case Unknown::ListingCutShort:
      RunErrorStop(found.unknownCode, kListingCutShortPlace);
    case Unknown::Candidate:
      RunErrorStop(found.unknownCode, kCandidateUnknownPlace);
  }
  // The answer would land in the table, or come from a table a shell has
  // already emptied a file of.
  if (judge.JudgeWhatIsWritten(request.resultFile.empty())) {
    RunErrorStop(kAccessDenied, kResultCreatePlace);
  }
  return found;
}

int RefuseCommandLine(const Request& request) {
  Explanation quiet(request.args, request.charSet, false, 0);
  TableFiles table;
  StandardFilesJudge judge(table, quiet);
  if (request.namesTable) {
    judge.Hold();
    // Only a regular file can be one of the table's: a terminal or a pipe
    // takes the text without the folder being listed.
    if (DescribeHeldFile(StandardError())) {
      (void)FindIndexFile(table, request.tableDir, request.args.TableName, "", "", request.charSet,
                          SearchTrace{}, false);
    }
  }
  if (request.action == Action::NoLookup) {
    SayUsageLine();
  } else {
    SayBadOption(request.message);
  }
  return request.namesTable ? judge.RefusalStatus(kBadCommandLineStatus) : kBadCommandLineStatus;
}

}  // namespace morlent
