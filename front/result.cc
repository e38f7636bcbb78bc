#include "front/result.h"

#include <optional>

#include "front/report_places.h"
#include "index/header_block.h"
#include "index/report_places.h"
#include "index/table_name.h"
#include "platform/calls.h"
#include "platform/error_codes.h"
#include "platform/file_name.h"
#include "platform/run.h"
#include "platform/text_output.h"

namespace morlent {

namespace {

// The kernel follows at most 40 links; a longer chain fails the create.
constexpr int kMostLinks = 40;

// A failed step of the guard stops the run where the result file is made.
void StopIfFailed(int code) { StopOnFailure(code, kResultCreatePlace); }

// What the table's files could not be told apart by stops the run: the
// listing read on after the match where a listing that broke off does.
[[noreturn]] void StopForFailure(const TableFilesFailure& failure) {
  RunErrorStop(failure.code, failure.listing ? kListingCutShortPlace : kResultCreatePlace);
}

// A handle the guard holds, closed at every end of its step.
class HeldHandle {
 public:
  HeldHandle() = default;
  HeldHandle(const HeldHandle&) = delete;
  HeldHandle& operator=(const HeldHandle&) = delete;
  ~HeldHandle() {
    if (handle != kNoHandle) {
      (void)platform::CloseHandle(handle, Direction::Writing);
    }
  }
  SystemHandle handle = kNoHandle;
};

// A step that fails once the result file is open: a file this open made
// is removed first, so that a stop leaves no file that was not there.
void StopAfterOpen(int code, SystemHandle folder, std::string_view name,
                   const OpenedForWriting& opened) {
  if (code == 0) {
    return;
  }
  SystemHandle handle = opened.handle;
  if (opened.created) {
    (void)platform::RemoveCreated(folder, name, handle);
  }
  (void)platform::CloseHandle(handle, Direction::Writing);
  StopIfFailed(code);
}

// The refusal of the result file: the trace says which rule refused it.
[[noreturn]] void Refuse(const Explanation& explanation, ResultRefusal why, std::string_view name) {
  explanation.ResultRefused(why, name);
  RunErrorStop(kAccessDenied, kResultCreatePlace);
}

// Whether the name in the folder just opened is one of the table's file
// names in the table's own folder, the folders compared by identity.
bool NamesATableFileThere(SystemHandle folder, std::string_view name, TableFiles& table) {
  if (!IsTableFileExtension(SplitFileName(name).ext) ||
      !MatchesTableName(name, table.Search().TableName())) {
    return false;
  }
  OpenFileFacts facts;
  StopIfFailed(platform::DescribeOpenFile(folder, facts));
  FileIdentity tableFolder;
  StopIfFailed(table.FolderIdentity(tableFolder));
  return SameFile(facts.identity, tableFolder);
}

// Whether the open file may have a name other than the one it was opened
// by in the table's folder: a file not opened in a folder (one of the
// run's own descriptors), another link, a mount of its own over the name
// (only where the system tells the mounts, Linux, can that be ruled out),
// or a folder that is the table's, where a system that folds case or drops
// trailing dots leads other spellings to one file.
bool MayHaveAnotherName(SystemHandle folder, const OpenFileFacts& file, TableFiles& table) {
  if (folder == kNoHandle || file.links != 1) {
    return true;
  }
  OpenFileFacts there;
  StopIfFailed(platform::DescribeOpenFile(folder, there));
  if (file.mount && there.mount != file.mount) {
    return true;
  }
  FileIdentity tableFolder;
  StopIfFailed(table.FolderIdentity(tableFolder));
  return SameFile(there.identity, tableFolder);
}

// The result file opened (as name in folder, or kNoHandle for one of the
// run's own descriptors), judged before it takes a byte: an existing
// regular file is refused when it is of a header block's size or one of
// the table's files, else emptied. A regular file is a disk file to the
// text output, which need not ask again.
TextFile JudgedForTheLine(SystemHandle folder, std::string_view name,
                          const OpenedForWriting& opened, TableFiles& table,
                          const Explanation& explanation) {
  OpenFileFacts facts;
  StopAfterOpen(platform::DescribeOpenFile(opened.handle, facts), folder, name, opened);
  // A file this open made has no other name and holds nothing yet.
  if (!opened.created && facts.regularFile) {
    TableFilesFailure failure;
    std::string tableFile;
    ResultRefusal refusal = ResultRefusal::None;
    if (facts.size >= static_cast<long long>(kHeaderBlockSize)) {
      refusal = ResultRefusal::HeaderSized;
      tableFile = name;
    } else if (MayHaveAnotherName(folder, facts, table) && table.Holds(facts, failure, tableFile)) {
      refusal = ResultRefusal::TableFile;
    }
    if (refusal != ResultRefusal::None || failure.code != 0) {
      SystemHandle handle = opened.handle;
      (void)platform::CloseHandle(handle, Direction::Writing);
    }
    if (refusal != ResultRefusal::None) {
      Refuse(explanation, refusal, tableFile);
    }
    if (failure.code != 0) {
      StopForFailure(failure);
    }
    StopAfterOpen(platform::EmptyOpenFile(opened.handle), folder, name, opened);
  }
  return TextFile{.handle = opened.handle,
                  .kind = facts.regularFile ? FileKind::DiskFile : FileKind::NotAskedYet};
}

// The result file, opened and judged, for the line.
TextFile OpenResultFile(const std::string& path, TableFiles& table,
                        const Explanation& explanation) {
  if (NamesAStream(path)) {
    explanation.ResultRefused(ResultRefusal::Stream, path);
    RunErrorStop(kInvalidName, kResultCreatePlace);
  }
  std::string target = path;
  for (int links = 0;; ++links) {
    // One of the run's own descriptors is written through a copy of it:
    // reopened by its name, a pipe's or a socket's leads nowhere, and a
    // deleted file's would be made anew.
    if (std::optional<int> own = OwnDescriptorNamed(target)) {
      OpenedForWriting opened;
      StopIfFailed(platform::DuplicateDescriptor(*own, opened.handle));
      return JudgedForTheLine(kNoHandle, target, opened, table, explanation);
    }
    FileNameParts parts = SplitFileName(target);
    std::string dir(parts.dir);
    std::string name = target.substr(dir.size());
    HeldHandle folder;
    StopIfFailed(platform::OpenFolder(dir, folder.handle));
    // A new name of the table's files is refused before it is made, as
    // the system will make it.
    if (NamesATableFileThere(folder.handle, NameAsMade(target), table)) {
      Refuse(explanation, ResultRefusal::TableFileName, name);
    }
    // In the folder just judged, not wherever a junction re-pointed since
    // leads.
    OpenedForWriting opened;
    int code = platform::OpenForWriting(folder.handle, dir, name, opened);
    if (code == kAccessDenied) {
      Refuse(explanation, ResultRefusal::Denied, name);
    }
    StopIfFailed(code);
    if (opened.linkTarget) {
      if (links == kMostLinks) {
        StopIfFailed(kPathNotFound);
      }
      // A relative link is read from the link's own folder.
      const std::string& to = *opened.linkTarget;
      target = kSystemDirSeparators.find(to.front()) != std::string_view::npos ? to : dir + to;
      continue;
    }
    return JudgedForTheLine(folder.handle, name, opened, table, explanation);
  }
}

}  // namespace

void StandardFilesJudge::Hold() {
  // For a stop's report: the file released, given up, or left held when
  // it cannot be told.
  auto judge = [this](TextFile& file) { return Tell(file, false) == Told::None; };
  HoldFile(StandardOutput(), judge);
  HoldFile(StandardError(), judge);
}

StandardFilesJudge::Told StandardFilesJudge::Tell(TextFile& file, bool mustKnow) {
  // What the file is now: a log appended to meanwhile may have grown.
  if (!DescribeHeldFile(file)) {
    return Told::None;
  }
  TableFilesFailure failure{.code = file.describeFailure};
  std::string tableFile;
  bool tables = failure.code == 0 && table_.Holds(file.facts, failure, tableFile);
  if (failure.code != 0) {
    if (mustKnow) {
      StopForFailure(failure);
    }
    return Told::Unknown;
  }
  if (!tables) {
    ReleaseHeldFile(file);
    return Told::None;
  }
  bool output = &file == &StandardOutput();
  bool empty = file.facts.size == 0;
  bool appending = empty && platform::WritesAtEnd(file.handle);
  GiveUpFile(file);
  // Standard output takes no note while the answer may go there.
  TextFile none;
  TextFile& other = output ? StandardError() : answerToOutput_ ? none : StandardOutput();
  explanation_.StandardFileRefused(output, tableFile, empty, appending, other);
  return Told::TableFile;
}

bool StandardFilesJudge::JudgeWhatIsWritten(bool answerToOutput) {
  answerToOutput_ = answerToOutput;
  bool noAnswer = false;
  // Standard error first: what is said of standard output goes there.
  for (TextFile* file : {&StandardError(), &StandardOutput()}) {
    bool answer = file == &StandardOutput() && answerToOutput;
    bool takes = answer || !file->heldText.empty();
    if (!takes && !(DescribeHeldFile(*file) && file->facts.size == 0)) {
      continue;
    }
    if (Tell(*file, true) == Told::TableFile && (answer || file->facts.size == 0)) {
      noAnswer = true;
    }
  }
  return noAnswer;
}

int StandardFilesJudge::RefusalStatus(int status) {
  answerToOutput_ = false;  // a refusal answers nothing
  for (TextFile* file : {&StandardError(), &StandardOutput()}) {
    if (file->heldText.empty()) {
      continue;
    }
    Told told = Tell(*file, false);
    if (told == Told::TableFile) {
      status = kAccessDenied;
    } else if (told == Told::Unknown) {
      GiveUpFile(*file);
    }
  }
  return status;
}

void WriteResult(std::string_view extension, const std::string& resultFile, TableFiles& table,
                 const Explanation& explanation) {
  TextFile file;
  TextFile* out = &StandardOutput();
  if (!resultFile.empty()) {
    file = OpenResultFile(resultFile, table, explanation);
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
