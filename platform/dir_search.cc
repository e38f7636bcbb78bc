#include "platform/dir_search.h"

#include "platform/ascii.h"
#include "platform/code_page.h"
#include "platform/error_codes.h"
#include "platform/run.h"
#include "platform/system_call.h"

namespace morlent {

bool MatchesTableName(std::string_view entryName, std::string_view tableName) {
  // The table's files are its name, a dot and an extension without one, so
  // that no file of cust.v2 is one of cust; a name without a dot is the
  // table's name alone.
  std::string_view name = entryName.substr(0, entryName.rfind('.'));
  std::size_t at = 0;
  for (std::size_t want = 0; want < tableName.size(); ++want) {
    if (tableName[want] == '*') {
      return name.find('.', at) == std::string_view::npos;
    }
    if (tableName[want] == '?') {
      // One character, or the end of the name; never a dot.
      if (at < name.size() && name[at] != '.' && !NextUtf8(name, at)) {
        ++at;  // a byte of no UTF-8 sequence is a character of its own
      }
      continue;
    }
    if (at == name.size() || UpperCaseAscii(name[at]) != UpperCaseAscii(tableName[want])) {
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
  began_ = false;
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
