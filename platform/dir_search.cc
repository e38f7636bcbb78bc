#include "platform/dir_search.h"

#include "platform/ascii.h"
#include "platform/error_codes.h"
#include "platform/run.h"
#include "platform/system_call.h"

namespace morlent {

bool MatchesTableName(std::string_view entryName, std::string_view tableName) {
  std::string_view name = entryName.substr(0, entryName.find('.'));
  std::size_t at = 0;
  for (char want : tableName) {
    if (want == '*') {
      return true;
    }
    if (want == '?') {
      if (at < name.size()) {
        ++at;
      }
      continue;
    }
    if (at == name.size() || UpperCaseAscii(name[at]) != UpperCaseAscii(want)) {
      return false;
    }
    ++at;
  }
  return at == name.size();
}

DirSearch::~DirSearch() { Close(); }

int DirSearch::Next() { return handle_ == kNoHandle ? kNoMoreFiles : Advance(kNoMoreFiles); }

int DirSearch::ListingFailure() {
  int code = LastErrorCode(Direction::Reading);
  StopIfOutOfResources(code);
  return code;
}

void DirSearch::Restart(const std::string& dir, std::string_view tableName) {
  Close();
  dir_ = dir;
  name_.clear();
  kind_ = EntryKind::NotRegularFile;
  tableName_ = tableName;
}

// No entry is current once the listing has ended.
int DirSearch::Exhausted(int status) {
  name_.clear();
  kind_ = EntryKind::NotRegularFile;
  return status;
}

bool DirSearch::Take(std::string_view name, EntryKind kind) {
  if (!MatchesTableName(name, tableName_)) {
    return false;
  }
  name_ = name;
  kind_ = kind;
  return true;
}

}  // namespace morlent
