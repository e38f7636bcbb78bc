#include "front/result.h"

#include "front/places.h"
#include "index/dir_search.h"
#include "index/header_block.h"
#include "index/search.h"
#include "index/table_name.h"
#include "platform/code_page.h"
#include "platform/error_codes.h"
#include "platform/file_name.h"
#include "platform/run.h"
#include "platform/system.h"
#include "platform/text_output.h"

namespace morlent {

namespace {

// The extensions of the files a table is made of, by name: its .db, its
// primary index (.PX) and its index files with their companions (.X or .Y,
// then a character above "F"). None is a name a job writes an answer to.
bool NamesATableFile(std::string_view ext) {
  if (EndsWithDb(ext) || IsCandidateExtension(ext)) {
    return true;
  }
  std::string upper(ext);
  UpperCaseAscii(upper);
  return upper == ".PX" ||
         (upper.size() == 4 && upper[1] == 'Y' && static_cast<unsigned char>(upper[2]) > 'F');
}

// The table's .db file itself, whatever else names it: none when the table
// name is a pattern or there is no such file. Where the file system keeps
// letter case the upper-case spelling is looked for too; where it folds
// case that is the same name, and a name that is not there can cost a
// look through the whole folder.
std::optional<FileIdentity> TableFileIdentity(const std::string& tableDir,
                                              std::string_view tableName) {
  if (tableName.find_first_of("*?") != std::string_view::npos) {
    return std::nullopt;
  }
  bool foldsCase = TheSystem().sameNameCharacter(U'b', U'B');
  for (std::string_view ext : {".db", ".DB"}) {
    PathLook look = LookAtSystemPath(tableDir + std::string(tableName) + std::string(ext));
    if (look.regularFile) {
      return look.identity;
    }
    if (foldsCase) {
      break;
    }
  }
  return std::nullopt;
}

[[noreturn]] void Refuse() { RunErrorStop(kAccessDenied, kResultCreatePlace); }

// Standard output is the table's file: not even the report goes there.
[[noreturn]] void RefuseStandardOutput() {
  GiveUpStandardOutput();
  Refuse();
}

}  // namespace

void RefuseTableFileAsResult(const std::string& resultFile, const std::string& tableDir,
                             std::string_view tableName, const FileIdentity* output) {
  if (resultFile.empty()) {
    // Standard output redirected onto the .db: refused before the search.
    std::optional<FileIdentity> table;
    if (output != nullptr && (table = TableFileIdentity(tableDir, tableName)) &&
        SameFile(*table, *output)) {
      RefuseStandardOutput();
    }
    return;
  }
  // The file the create would reach, not the path as typed.
  std::string target;
  PathLook look = LookAtSystemWriteTarget(resultFile, target);
  FileNameParts parts = SplitFileName(target);
  bool tableSized = look.regularFile && look.size >= static_cast<long long>(kHeaderBlockSize);
  std::optional<FileIdentity> table;
  bool tableFile = look.regularFile && (table = TableFileIdentity(tableDir, tableName)) &&
                   SameFile(*table, look.identity);
  bool tableNamed = NamesATableFile(parts.ext) &&
                    MatchesTableName(std::string_view(target).substr(parts.dir.size()),
                                     LongTableName(tableDir, tableName)) &&
                    TheSystem().sameFolder(std::string(parts.dir), tableDir);
  CheckInterrupt();  // a look at a folder can wait on a network file system
  if (tableSized || tableFile || tableNamed) {
    Refuse();
  }
}

void RefuseOpenedIndexAsOutput(const SearchResult& found) {
  if (found.openedOutput) {
    RefuseStandardOutput();
  }
}

void WriteResult(std::string_view extension, const std::string& resultFile) {
  TextFile file;
  TextFile* out = &StandardOutput();
  if (!resultFile.empty()) {
    StopOnFailure(CreateText(file, resultFile), kResultCreatePlace);
    out = &file;
  }
  StopOnFailure(WriteDosLine(*out, extension.empty() ? kNoIndexExtension : extension),
                kResultLineEndPlace);
  // Standard output is never closed; what it holds goes out at the end of the run.
  if (out == &file) {
    StopOnFailure(CloseText(file), kResultClosePlace);
  }
}

}  // namespace morlent
