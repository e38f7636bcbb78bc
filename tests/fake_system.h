// A system in memory for the tests: folders and files that exist only in
// the test, listed in the order the test gives, and any primitive failing
// at its nth call with a code the test names. The codes are the host
// system's own (an errno, a Windows error), so that they pass through the
// host's classification as the real ones do. Identities and folders are
// the fake's own: two names of one file are one identity. Its Windows port
// is there on every host and answers as the host does (on POSIX as a
// system without the port) unless the test gives pages or consoles; the
// standard files stay the host's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/system.h"
#include "platform/windows_port.h"

namespace morlent::testing {

// The host's codes for the failures the tests plant; none where the host
// has no such code (no errno says that a file is held without sharing).
struct HostCodes {
  int fileNotFound;
  int pathNotFound;
  int accessDenied;
  int ioFailure;   // on a read
  int writeFault;  // on a write
  int noMemory;
  int noDescriptors;
  int diskFull;
  int networkGone;  // a share or mount that is no longer there
  std::optional<int> sharingViolation;
  std::optional<int> lockViolation;
  std::optional<int> invalidFunction;  // a code that passes through as 1
  std::optional<int> interrupted;      // a call a signal interrupted (POSIX)
  // What the system says when a name leads to no file (the file or a
  // folder on its way is not there, a link leads nowhere), and what ends
  // a listing where the system says so with a code: the fault walk's own
  // reading of the native codes, never the program's.
  std::vector<int> nameLeadsNowhere;
  std::optional<int> listingEnded;
};
extern const HostCodes kHostCodes;

// The primitives a test can make fail: every member of the system and the
// port that can fail but the exit, the handlers and the standard handles,
// which are taken once a process. One that gives a code fails with it; one
// that gives an optional answers none, one that gives a kind Other.
enum class Call {
  OpenListing,
  NextListingEntry,
  LookAtListed,
  OpenListedFile,
  SizeIfRegularFile,
  ReadSome,
  CloseHandle,
  OpenFolder,
  OpenForWriting,
  DescribeOpenFile,
  EmptyOpenFile,
  DuplicateDescriptor,
  RemoveCreated,
  WriteSome,
  KindOfFile,
  WriteToConsole,
  LongFilePath,
  Encode,
  Decode,
  SameNameCharacter,  // "fails" by saying that two characters differ
  InterruptArrived,   // "fails" by saying that a keyboard interrupt came in
};

// How a run ended under the fake: its exit throws this.
struct RunEnded {
  int status;
};

class FakeSystem {
 public:
  // The run calls through the fake until it is gone; it starts the run
  // afresh (StartUp), with what standard output held written out first.
  FakeSystem();
  ~FakeSystem();
  FakeSystem(const FakeSystem&) = delete;
  FakeSystem& operator=(const FakeSystem&) = delete;

  // A folder (a system path ending with a separator; "" is the current
  // directory), empty.
  void AddFolder(const std::string& dir);
  // An entry of folder dir, listed after those added before it: a regular
  // file holding bytes, or (regular false) a directory or a device. listed
  // is what the listing tells of it.
  void AddFile(const std::string& dir, const std::string& name, const std::string& bytes,
               EntryKind listed = EntryKind::RegularFile);
  void AddOther(const std::string& dir, const std::string& name,
                EntryKind listed = EntryKind::NotRegularFile);
  // Takes a file away once it was listed, as another program deletes it.
  void Remove(const std::string& path);
  // Renames folder from (while it is listed, as Windows lets another
  // program do) to to: its files are there, and no path leads through from
  // any more. A listing begun keeps what it lists.
  void MoveFolder(const std::string& from, const std::string& to);
  // A second name, in folder dir, of the file at path (a hard link): one
  // file, one identity, one content.
  void AddLink(const std::string& dir, const std::string& name, const std::string& path);
  // A symbolic link in folder dir whose text is to.
  void AddSymlink(const std::string& dir, const std::string& name, const std::string& to);
  // alias is another spelling of the folder dir (a bind mount, a link to
  // the folder): the same folder, the same files.
  void AliasFolder(const std::string& alias, const std::string& dir);
  // The file at path is reached through a mount of its own (a file
  // bind-mounted over a name).
  void MountOver(const std::string& path);
  // The file at source bind-mounted over the name at target (in folder
  // dir): reached there through a mount of its own, one file with one link.
  void BindOver(const std::string& dir, const std::string& name, const std::string& source);
  // The entry at path is one a DOS search never lists (a hidden or a
  // system file on Windows).
  void Hide(const std::string& path);
  // Folder dir finds a name by any spelling that folds to one of its
  // entries' (ASCII letter case, a long s for an s, trailing dots and
  // blanks dropped), as a case-folding file system or a share does.
  void FoldNames(const std::string& dir);
  // A keyboard interrupt comes in while call is made on path (a folder
  // listed, a file opened, read or written), as the run waits there.
  void InterruptDuring(Call call, const std::string& path);
  // Runs action just before the nth call of call: another program at work
  // between two steps of the run.
  void Before(Call call, int nth, std::function<void()> action);
  // Makes handle (a standard file) write to the file at path, as a
  // redirection does.
  void RedirectTo(SystemHandle handle, const std::string& path);

  // The nth call of call, counting from 1, fails with hostCode.
  void Fail(Call call, int nth, int hostCode = 0);
  // The nth read gives at most bytes; the nth write takes at most bytes.
  void ShortRead(int nth, std::size_t bytes);
  void ShortWrite(int nth, std::size_t bytes);
  // Makes handle a console, which takes text for people as it is, or a
  // disk file (a handle the fake did not open is a pipe).
  void MakeConsole(SystemHandle handle);
  void MakeDiskFile(SystemHandle handle);
  void MakeDevice(SystemHandle handle);
  // A character device in folder dir (a serial port, /dev/null), which a
  // result file can be written to.
  void AddDevice(const std::string& dir, const std::string& name);

  int Calls(Call call) const;
  // A file's bytes, if it is there; what reached a handle the fake did not
  // open (standard output, standard error).
  std::optional<std::string> File(const std::string& path) const;
  std::string WrittenTo(SystemHandle handle) const;
  // What reached standard output, the one the run took at its start, which
  // its end closes.
  std::string WrittenToOutput() const;
  std::string ShownOn(SystemHandle console) const;
  // Handles open now, listings included: none once a step has ended.
  std::size_t OpenHandles() const;

  struct Entry {
    std::string name;
    EntryKind listed;
    bool hidden = false;
  };
  struct Node {
    bool regular = true;
    bool device = false;
    std::string bytes{};
    std::uint64_t id = 0;
    std::optional<std::string> linkTo{};  // a symbolic link's text
    std::uint64_t mount = 1;
  };
  struct Open {
    std::string path;              // of the file, or the folder listed
    std::size_t next = 0;          // the next entry listed, or the next byte read
    bool folder = false;           // a folder opened to create in
    std::shared_ptr<Node> node{};  // an open file stays, whatever is done to its name
  };

  // The fake's own state, for its primitives.
  std::map<std::string, std::vector<Entry>> folders;
  std::map<std::string, std::shared_ptr<Node>> nodes;  // by path; a hard link shares its node
  std::map<std::string, std::uint64_t> folderIds;
  std::map<std::string, std::string> aliases;  // of folders
  std::set<std::string> foldingFolders;
  std::set<std::string> movedFolders;
  std::set<std::string> binds;  // paths a file is bind-mounted over
  std::map<std::pair<Call, int>, std::function<void()>> actions;
  std::set<std::pair<Call, std::string>> interruptsDuring;
  std::map<SystemHandle, std::string> redirected;   // standard files onto a file
  std::map<SystemHandle, SystemHandle> duplicates;  // of handles the fake did not open
  std::set<SystemHandle> appending;                 // opened as ">>" opens, writing at the end
  std::map<SystemHandle, Open> open;
  std::map<SystemHandle, std::string> foreign;
  std::map<Call, int> calls;
  std::map<std::pair<Call, int>, int> failures;
  std::map<int, std::size_t> shortReads;
  std::map<int, std::size_t> shortWrites;
  std::map<SystemHandle, std::string> consoles;
  std::map<SystemHandle, FileKind> kinds;
  SystemHandle nextHandle = SystemHandle{1} << 40;
  std::uint64_t nextId = 1;
  bool interrupted = false;
  std::optional<int> peoplesPage;  // the page text for people goes out in; none: the host's
  std::optional<int> systemPage;   // the page typed text is compared in by default
  // Of pages only the system knows, whose ASCII is ASCII; else the host's.
  std::map<int, SystemPageShape> pageShapes;
  // The letters beyond ASCII of those pages, a byte each.
  std::map<int, std::map<unsigned char, char32_t>> pageLetters;
};

// The report of a stop, as written: "Runtime error ccc at hhhh:llll." CR LF.
std::string Report(int code, std::uint32_t place);

// The status step ended the run with, if it did.
template <class Step>
std::optional<int> EndOf(Step step) {
  try {
    step();
  } catch (const RunEnded& ended) {
    return ended.status;
  }
  return std::nullopt;
}

// A failure planted to stop the run, and the end it must give.
struct PlantedStop {
  const char* fault;  // what a wrong end would show
  Call call;
  int nth;
  int code;
  int status;
  std::uint32_t place;  // of the report; 0: none
};

}  // namespace morlent::testing
