#include "front/command_line.h"

#include "front/text.h"
#include "platform/ascii.h"
#include "platform/command_tail.h"
#include "platform/file_name.h"
#include "platform/run.h"
#include "platform/text_output.h"

namespace morlent {

namespace {

bool EndsWithDb(std::string_view name) {
  if (name.size() < 3) {
    return false;
  }
  std::string end(name.substr(name.size() - 3));
  UpperCaseAscii(end);
  return end == ".DB";
}

}  // namespace

bool ParseCommandTail(std::string_view tail, LookupArgs& args) {
  // Without two double quotes there is no label, and the result file name
  // would be the rest of the tail: the table file itself, perhaps.
  std::size_t q1 = tail.find('"');
  if (q1 == std::string_view::npos || tail.find('"', q1 + 1) == std::string_view::npos) {
    return false;
  }
  args.TableName = GetParameter(tail, 1);
  args.SortOrder = GetParameter(tail, 2);
  UpperCaseAscii(args.SortOrder);

  // The label and the result file are cut out by the double quotes, from
  // the raw text; the words above were not removed from it.
  std::string_view rest = tail.substr(q1 + 1);
  std::size_t q2 = rest.find('"');
  args.IndexLabel = rest.substr(0, q2);
  UpperCaseAscii(args.IndexLabel);
  args.OutputFile = rest.substr(q2 + 1);
  TrimTrailingSpaces(args.OutputFile);
  TrimLeadingSpaces(args.OutputFile);

  if (EndsWithDb(args.TableName)) {
    args.TableName.resize(args.TableName.size() - 3);
  }
  std::size_t sep = args.TableName.find_last_of(kTypedDirSeparators);
  std::size_t nameStart = sep == std::string::npos ? 0 : sep + 1;
  args.TableDir = args.TableName.substr(0, nameStart);
  args.TableName.erase(0, nameStart);
  return true;
}

bool ParseCommandLine(std::string_view tail, LookupArgs& args) {
  if (ParseCommandTail(tail, args)) {
    return true;
  }
  Strict(WriteLine(StandardOutput(), kUsageLine), Place::UsageLine);
  return false;
}

}  // namespace morlent
