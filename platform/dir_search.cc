#include "platform/dir_search.h"

#include "platform/code_page.h"
#include "platform/error_codes.h"
#include "platform/file_name.h"
#include "platform/run.h"
#include "platform/system_call.h"

namespace morlent {

namespace {

// The character of text at at, which moves past it: a UTF-8 sequence, or a
// byte of none, kept apart from every character.
char32_t NextNameCharacter(std::string_view text, std::size_t& at) {
  if (std::optional<char32_t> character = NextUtf8(text, at)) {
    return *character;
  }
  return kKeptByteBase + static_cast<unsigned char>(text[at++]);
}

}  // namespace

bool MatchesTableName(std::string_view entryName, std::string_view tableName) {
  // The table's files are its name, a dot and an extension without one, so
  // that no file of cust.v2 is one of cust; a name without a dot is the
  // table's name alone.
  std::string_view name = entryName.substr(0, entryName.rfind('.'));
  std::size_t at = 0;
  for (std::size_t want = 0; want < tableName.size();) {
    char32_t wanted = NextNameCharacter(tableName, want);
    if (wanted == '*') {
      return name.find('.', at) == std::string_view::npos;
    }
    if (wanted == '?') {
      // One character, or the end of the name; never a dot.
      if (at < name.size() && name[at] != '.') {
        NextNameCharacter(name, at);
      }
      continue;
    }
    if (at == name.size() || !SameNameCharacter(NextNameCharacter(name, at), wanted)) {
      return false;
    }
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
