#include "platform/dir_search.h"

#include "platform/code_page.h"
#include "platform/error_codes.h"
#include "platform/file_name.h"
#include "platform/run.h"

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

// A table named by the short name of its .db file (CUSTOM~1, as old batch
// jobs still write it) is the table of the long name, since the listing
// matches long names. The index files' own short names are no guide: a "~1"
// is chosen per file, so CUSTOM~1.XG1 may belong to another table.
std::string LongTableName(const std::string& dir, std::string_view tableName) {
  std::string name(tableName);
  if (name.find('~') == std::string::npos || name.find_first_of("*?") != std::string::npos) {
    return name;
  }
  std::optional<std::string> longPath = LongFilePath(dir + name + ".db");
  if (!longPath) {
    return name;  // no such .db file: the name is taken as typed
  }
  FileNameParts parts = SplitFileName(*longPath);
  return EndsWithDb(parts.ext) ? std::string(parts.name) : name;
}

}  // namespace

bool MatchesTableName(std::string_view entryName, std::string_view tableName) {
  // The table's files are its name, a dot and an extension without one, so
  // that no file of cust.v2 is one of cust; a name without a dot is the
  // table's name alone.
  // A bare name: no directory part to look for, once for each entry listed.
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

DirSearch::~DirSearch() { CloseListing(handle_); }

int DirSearch::First(const std::string& dir, std::string_view tableName) {
  CloseListing(handle_);
  // One folder, listed and opened alike.
  dir_ = ListedFolder(dir);
  tableName_ = LongTableName(dir, tableName);
  name_.clear();
  kind_ = EntryKind::NotRegularFile;
  ListingEntry entry;
  int status = OpenListing(dir_, tableName_, handle_, entry);
  CheckInterrupt();
  began_ = status == 0;
  return Advance(status, entry, kFileNotFound);
}

int DirSearch::Next() {
  if (handle_ == kNoHandle) {
    return kNoMoreFiles;
  }
  ListingEntry entry;
  int status = NextListingEntry(handle_, entry);
  CheckInterrupt();
  return Advance(status, entry, kNoMoreFiles);
}

int DirSearch::Advance(int status, ListingEntry& entry, int noneStatus) {
  while (status == 0) {
    if (Take(entry)) {
      return 0;
    }
    status = NextListingEntry(handle_, entry);
    CheckInterrupt();
  }
  // No entry is current once the listing has ended.
  name_.clear();
  kind_ = EntryKind::NotRegularFile;
  if (status == kNoMoreFiles) {
    return noneStatus;
  }
  StopIfOutOfResources(status);
  return status;
}

bool DirSearch::Take(const ListingEntry& entry) {
  if (entry.hidden || !MatchesTableName(entry.name, tableName_)) {
    return false;
  }
  name_ = entry.name;
  kind_ = entry.kind;
  return true;
}

ListedFile DirSearch::Listed() const {
  return {.folder = ListingFolder(handle_), .dir = dir_, .name = name_, .kind = kind_};
}

EntryKind DirSearch::ResolveKind() const {
  if (kind_ != EntryKind::Unknown) {
    return kind_;
  }
  EntryKind kind = EntryKind::NotRegularFile;
  int code = LookAtListed(Listed(), kind);
  CheckInterrupt();
  if (code != 0) {
    StopIfOutOfResources(code);
    return EntryKind::NotRegularFile;
  }
  return kind;
}

}  // namespace morlent
