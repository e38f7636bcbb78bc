#include "front/lookup.h"

#include <optional>
#include <string>

#include "front/result.h"
#include "index/char_set.h"
#include "index/places.h"
#include "platform/run.h"
#include "platform/text_output.h"

namespace morlent {

SearchResult LookUp(const Request& request, const Explanation& explanation) {
  const LookupArgs& args = request.args;
  // The sort order and the label are written in the headers' code page;
  // one that cannot be written there matches no header, so nothing is
  // searched for it.
  std::optional<std::string> sortOrder = EncodeForHeader(args.SortOrder, request.charSet);
  std::optional<std::string> indexLabel = EncodeForHeader(args.IndexLabel, request.charSet);
  explanation.TypedText(sortOrder.has_value(), indexLabel.has_value());
  // Standard output that is a regular file is known by its identity, so
  // that no answer is appended to a table file.
  std::optional<FileIdentity> output;
  if (request.resultFile.empty()) {
    output = TheSystem().identifyOpenFile(StandardOutput().handle);
  }
  const FileIdentity* watched = output ? &*output : nullptr;
  RefuseTableFileAsResult(request.resultFile, request.tableDir, args.TableName, watched);
  SearchResult found;
  if (sortOrder && indexLabel) {
    found = FindIndexFile(request.tableDir, args.TableName, *sortOrder, *indexLabel,
                          request.charSet, explanation.Steps(), watched);
    explanation.SearchEnd(found);
  }
  RefuseOpenedIndexAsOutput(found);
  switch (found.unknown) {
    case Unknown::None:
      break;
    case Unknown::FolderNotListed:
      RunErrorStop(found.unknownCode, kFolderNotListedPlace);
    case Unknown::ListingCutShort:
      RunErrorStop(found.unknownCode, kListingCutShortPlace);
    case Unknown::Candidate:
      RunErrorStop(found.unknownCode, kCandidateUnknownPlace);
  }
  return found;
}

}  // namespace morlent
