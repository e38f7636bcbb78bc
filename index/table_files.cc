/*
 * Keeps the names of a table's files as a directory search lists them, and tells whether an open
 * file is one of them by its identity, not its name. Note collects names while the search runs;
 * Holds first has ReadOn finish the listing, then looks up identities in the order of the names,
 * keeping them for later calls.
 */
#include "index/table_files.h"

#include "index/table_name.h"
#include "platform/calls.h"
#include "platform/code_page.h"
#include "platform/error_codes.h"
#include "platform/file_name.h"

namespace morlent {

bool IsTableFileExtension(std::string_view ext) {
  if (EndsWithDb(ext) && ext.size() == 3) {
    return true;
  }
  std::string upper(ext.substr(0, 3));
  UpperCaseAscii(upper);
  if (upper == ".PX" && ext.size() == 3) {
    return true;
  }
  if (ext.size() < 4 || ext[0] != '.' || (upper[1] != 'X' && upper[1] != 'Y') ||
      static_cast<unsigned char>(upper[2]) <= 'F') {
    return false;
  }
  // Two characters after ".X": four bytes in a DOS name, a letter of more
  // where names are UTF-8 text.
  std::size_t at = 2;
  // With ".XÄ1" in UTF-8, five bytes, at goes from 2 to 4 to 5 and the name passes; a byte that is
  // no UTF-8 counts as one character.
  for (int characters = 0; characters < 2; ++characters) {
    if (at == ext.size()) {
      return false;
    }
    if (!NextUtf8(ext, at)) {
      ++at;
    }
  }
  return at == ext.size();
}

// A name noted with listed false is compared in Holds like the others, but does not set
// anyListed_.
void TableFiles::Note(std::string_view name, bool listed) {
  names_.append(name);
  // The zero byte can separate names because no file name holds one.
  names_.push_back('\0');
  anyListed_ = anyListed_ || listed;
}

int TableFiles::Identify(std::string_view name, std::optional<FileIdentity>& identity) {
  FileIdentity found;
  EntryKind kind = EntryKind::Unknown;
  int code = platform::LookAtListed(search_.ListedAs(name), kind, found);
  if (code == kFileNotFound || code == kPathNotFound) {
    return 0;  // whatever it was, no name leads to it from here
  }
  if (code == 0) {
    identity = found;
  }
  return code;
}

// Goes on from the entry where the search stopped, which may be a match in mid-folder.
int TableFiles::ReadOn() {
  if (listingFailure_ != 0) {
    return listingFailure_;
  }
  if (!listedToEnd_ && !search_.Began()) {
    return kGeneralFailure;  // the run stopped before the folder was listed
  }
  while (!listedToEnd_) {
    int status = search_.Next();
    if (status == kNoMoreFiles || status == kFileNotFound) {
      listedToEnd_ = true;
    } else if (status != 0) {
      // Kept, so that a later call gives the same code instead of asking a failed listing again.
      listingFailure_ = status;
      return status;
    } else if (IsTableFileExtension(SplitFileName(search_.Name()).ext)) {
      Note(search_.Name(), !search_.Hidden());
    }
  }
  return 0;
}

bool TableFiles::Holds(const OpenFileFacts& file, TableFilesFailure& failure, std::string& name) {
  failure = {};
  if (int code = ReadOn(); code != 0) {
    failure = {.code = code, .listing = true};
    return false;
  }
  std::size_t at = 0;
  for (std::size_t i = 0; at < names_.size(); ++i) {
    std::size_t end = names_.find('\0', at);
    std::string_view listed(names_.data() + at, end - at);
    at = end + 1;
    // identities_ runs in step with names_: with three names and one identity kept, only the
    // second and third are looked up. A failed look adds nothing, so the next call tries that name
    // again.
    if (i == identities_.size()) {
      std::optional<FileIdentity> identity;
      if ((failure.code = Identify(listed, identity)) != 0) {
        return false;
      }
      identities_.push_back(identity);
    }
    if (identities_[i] && SameFile(*identities_[i], file.identity)) {
      name = listed;
      return true;
    }
  }
  // False means "not held" only while failure.code is 0.
  return false;
}

int TableFiles::FolderIdentity(FileIdentity& identity) {
  if (!folder_) {
    FileIdentity found;
    EntryKind kind = EntryKind::Unknown;
    int code = platform::LookAtListed(search_.ListedAs(""), kind, found);
    if (code != 0) {
      return code;
    }
    folder_ = found;
  }
  identity = *folder_;
  return 0;
}

}  // namespace morlent
