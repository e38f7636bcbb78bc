#include "index/dir_search.h"

#include <algorithm>

#include "index/table_name.h"
#include "platform/code_page.h"
#include "platform/error_codes.h"
#include "platform/file_name.h"
#include "platform/run.h"

namespace morlent {

DirSearch::~DirSearch() { TheSystem().closeListing(handle_); }

int DirSearch::First(const std::string& dir, std::string_view tableName) {
  TheSystem().closeListing(handle_);
  // One folder, listed and opened alike.
  dir_ = TheSystem().listingPath(dir);
  tableName_ = LongTableName(dir, tableName);
  name_.clear();
  kind_ = EntryKind::NotRegularFile;
  ListingEntry entry;
  int status = TheSystem().openListing(dir_, tableName_, handle_, entry);
  CheckInterrupt();
  began_ = status == 0;
  return Advance(status, entry, kFileNotFound);
}

int DirSearch::Next() {
  if (handle_ == kNoHandle) {
    return kNoMoreFiles;
  }
  ListingEntry entry;
  int status = TheSystem().nextListingEntry(handle_, entry);
  CheckInterrupt();
  return Advance(status, entry, kNoMoreFiles);
}

int DirSearch::Advance(int status, ListingEntry& entry, int noneStatus) {
  while (status == 0) {
    if (Take(entry)) {
      return 0;
    }
    status = TheSystem().nextListingEntry(handle_, entry);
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
  size_ = entry.size;
  return true;
}

ListedFile DirSearch::Listed() const {
  return {.folder = TheSystem().listingFolderHandle(handle_),
          .dir = dir_,
          .name = name_,
          .kind = kind_};
}

ListedFile DirSearch::ListedAs(std::string_view name) const {
  return {.folder = TheSystem().listingFolderHandle(handle_),
          .dir = dir_,
          .name = name,
          .kind = EntryKind::Unknown};
}

EntryKind DirSearch::ResolveKind() const {
  if (kind_ != EntryKind::Unknown) {
    return kind_;
  }
  EntryKind kind = EntryKind::NotRegularFile;
  int code = TheSystem().lookAtListed(Listed(), kind);
  CheckInterrupt();
  if (code != 0) {
    StopIfOutOfResources(code);
    return EntryKind::NotRegularFile;
  }
  return kind;
}

}  // namespace morlent
