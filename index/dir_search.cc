/*
 * Walks one folder's listing and stops only at entries that belong to one table. First opens the
 * listing and Next continues it; both hand the raw entry and its status to Advance, which asks
 * Take about each entry until one fits or the status is no longer 0. Take alone fills in the
 * current entry, which the const methods then describe or look up.
 */
#include "index/dir_search.h"

#include <algorithm>

#include "index/table_name.h"
#include "platform/calls.h"
#include "platform/code_page.h"
#include "platform/error_codes.h"
#include "platform/file_name.h"

namespace morlent {

DirSearch::~DirSearch() { platform::CloseListing(handle_); }

int DirSearch::First(const std::string& dir, std::string_view tableName) {
  platform::CloseListing(handle_);
  // One folder, listed and opened alike.
  dir_ = platform::ListingPath(dir);
  tableName_ = LongTableName(dir, tableName);
  name_.clear();
  kind_ = EntryKind::NotRegularFile;
  ListingEntry entry;
  int status = platform::OpenListing(dir_, tableName_, handle_, entry);
  began_ = status == 0;
  // A listing that ends without a fitting entry gives file not found here, but no more files from
  // Next.
  return Advance(status, entry, kFileNotFound);
}

int DirSearch::Next() {
  if (handle_ == kNoHandle) {
    return kNoMoreFiles;
  }
  ListingEntry entry;
  int status = platform::NextListingEntry(handle_, entry);
  return Advance(status, entry, kNoMoreFiles);
}

int DirSearch::Advance(int status, ListingEntry& entry, int noneStatus) {
  while (status == 0) {
    if (Take(entry)) {
      return 0;
    }
    status = platform::NextListingEntry(handle_, entry);
  }
  // No entry is current once the listing has ended.
  name_.clear();
  kind_ = EntryKind::NotRegularFile;
  return status == kNoMoreFiles ? noneStatus : status;
}

// A hidden entry of kind Unknown still passes, since only a kind already told as no regular file
// is refused.
bool DirSearch::Take(const ListingEntry& entry) {
  // A folder that is never listed can hold no line: only a hidden file is
  // given.
  if ((entry.hidden && entry.kind == EntryKind::NotRegularFile) ||
      !MatchesTableName(entry.name, tableName_)) {
    return false;
  }
  name_ = entry.name;
  kind_ = entry.kind;
  hidden_ = entry.hidden;
  return true;
}

ListedFile DirSearch::Listed() const {
  return {.listing = handle_, .dir = dir_, .name = name_, .kind = kind_};
}

ListedFile DirSearch::ListedAs(std::string_view name) const {
  // kind_ tells of the current entry only, so another name starts as Unknown.
  return {.listing = handle_, .dir = dir_, .name = name, .kind = EntryKind::Unknown};
}

int DirSearch::FolderStillThere() const {
  EntryKind kind = EntryKind::NotRegularFile;
  FileIdentity identity;
  return platform::LookAtListed(ListedAs(""), kind, identity);
}

EntryKind DirSearch::ResolveKind() const {
  if (kind_ != EntryKind::Unknown) {
    return kind_;
  }
  EntryKind kind = EntryKind::NotRegularFile;
  FileIdentity identity;
  return platform::LookAtListed(Listed(), kind, identity) == 0 ? kind : EntryKind::NotRegularFile;
}

}  // namespace morlent
