/*
 * Plays the operating system for tests, with folders, files, handles and error codes kept in
 * memory. Constructing a FakeSystem makes it the current one and installs two tables of functions,
 * through which the program's calls arrive here; destroying it puts the host's tables back. The
 * functions share their state through one pointer, so only one FakeSystem may live at a time.
 * Those that can be made to fail first ask Planted, which counts the call, runs what the test
 * planned for it and gives the failure to report. Handles are plain numbers that lead to shared
 * file nodes, so an open file outlives the removal of its name.
 */
#include "fake_system.h"

#include <algorithm>
#include <new>
#include <utility>

#include "platform/code_page.h"
#include "platform/error_codes.h"
#include "platform/file_name.h"
#include "platform/run.h"
#include "platform/text_output.h"

namespace morlent::testing {

namespace {

// Set by the constructor and cleared by the destructor. The functions below use it unchecked, so
// they may run only while a FakeSystem lives.
FakeSystem* current = nullptr;

// The code the call, counted, is planted with; none when it goes well.
// What another program does just before the call is done first; an
// interrupt planted for the call on path comes in.
std::optional<int> Planted(Call call, std::string_view path = {}) {
  // Counts start at 1 and run per kind of call, over all files and handles together:
  // Fail(Call::ReadSome, 2, code) hits the second read of the run, whichever file it reads.
  int nth = ++current->calls[call];
  // Compared with the path as the calling function passes it, before aliases are resolved. Calls
  // that pass no path can't be interrupted this way.
  if (!path.empty() && current->interruptsDuring.contains({call, std::string(path)})) {
    current->interrupted = true;
  }
  // Runs before the failures are looked up, so an action may still plant a failure for this very
  // call.
  if (auto action = current->actions.find({call, nth}); action != current->actions.end()) {
    action->second();
  }
  auto found = current->failures.find({call, nth});
  if (found == current->failures.end()) {
    return std::nullopt;
  }
  return found->second;
}

// Tests plant the host's own codes, and the real table translates them, so the program sees what
// it would see in earnest. On Linux a planted EIO becomes 160 for writing and 161 for reading.
int Classified(int hostCode, Direction direction) { return ErrorCodeFor(hostCode, direction); }

std::string PathOf(std::string_view dir, std::string_view name) {
  return std::string(dir) + std::string(name);
}

// A path as the fake keeps it: a folder's other spelling made its own.
std::string Canonical(const std::string& path) {
  // Only the start of the path is replaced, by the first alias that fits, and the result is not
  // looked up again. With d/ as an alias of data/, d/CUST.db becomes data/CUST.db.
  for (const auto& [alias, dir] : current->aliases) {
    if (path.starts_with(alias)) {
      return dir + path.substr(alias.size());
    }
  }
  return path;
}

// A name as a folder that folds names compares it.
std::string Folded(std::string_view name) {
  std::string folded;
  for (std::size_t at = 0; at < name.size(); ++at) {
    if (name.substr(at).starts_with("\u017F")) {  // the long s
      folded += 'S';
      // The long s takes two bytes in UTF-8; this skips the second, and the loop's own step the
      // first.
      at += 1;
    } else {
      folded += UpperCaseAscii(name[at]);
    }
  }
  // Windows drops dots and blanks at the end of a name, so "cust.db. " folds to "CUST.DB" like the
  // name without them.
  while (!folded.empty() && (folded.back() == '.' || folded.back() == ' ')) {
    folded.pop_back();
  }
  return folded;
}

// The path of the entry a path finds: in a folder that folds names, the
// entry whose name folds as its name does.
std::string Found(const std::string& path) {
  std::string canonical = Canonical(path);
  // Without a slash rfind gives npos, and adding 1 wraps to 0: the folder is then empty and the
  // whole path is the name.
  std::size_t cut = canonical.rfind('/') + 1;
  std::string dir = canonical.substr(0, cut);
  // An exact spelling wins; names are folded only when no node has the path as written. If nothing
  // folds alike either, the path comes back as it was, so that a new file gets the name asked for.
  if (current->foldingFolders.contains(dir) && !current->nodes.contains(canonical)) {
    for (const FakeSystem::Entry& entry : current->folders[dir]) {
      if (Folded(entry.name) == Folded(canonical.substr(cut))) {
        return dir + entry.name;
      }
    }
  }
  return canonical;
}

// The pointer is borrowed: it holds as long as a name or an open handle keeps the node. Null means
// that nothing is there.
FakeSystem::Node* NodeAt(const std::string& path) {
  auto found = current->nodes.find(Found(path));
  return found == current->nodes.end() ? nullptr : found->second.get();
}

// Files share one volume and differ by the node's number, so two names made for one node by
// AddLink or BindOver have the same identity.
FileIdentity IdentityOf(const FakeSystem::Node& node) { return {.volume = 7, .file = node.id}; }

// A folder gets its number when first asked for and keeps it. The number comes from the counter
// that files use, so a folder is never taken for a file.
std::uint64_t FolderId(const std::string& dir) {
  auto [at, added] = current->folderIds.try_emplace(dir, 0);
  if (added) {
    at->second = current->nextId++;
  }
  return at->second;
}

// The node an open handle writes to or reads from: its file, or the file a
// standard handle was redirected to.
FakeSystem::Node* NodeOf(SystemHandle handle) {
  // Duplicates have to be looked up first: a copy also stands in open, but with no node there, and
  // would otherwise seem to lead nowhere.
  if (auto of = current->duplicates.find(handle); of != current->duplicates.end()) {
    return NodeOf(of->second);
  }
  if (auto opened = current->open.find(handle); opened != current->open.end()) {
    return opened->second.node.get();
  }
  // A redirected handle is resolved by path at each use, so it follows whatever is at the path
  // now, unlike an opened handle, which keeps its node.
  if (auto to = current->redirected.find(handle); to != current->redirected.end()) {
    return NodeAt(to->second);
  }
  return nullptr;
}

SystemHandle NewHandle(FakeSystem::Open opened) {
  // The handle shares ownership of the node, so reading and writing go on after the name is
  // erased. Folders get no node; their handles are used by path.
  if (auto node = current->nodes.find(Found(opened.path));
      !opened.folder && node != current->nodes.end()) {
    opened.node = node->second;
  }
  SystemHandle handle = current->nextHandle++;
  current->open.emplace(handle, std::move(opened));
  return handle;
}

bool TakeEntry(SystemHandle listing, ListingEntry& entry) {
  FakeSystem::Open& opened = current->open.at(listing);
  // Looked up afresh at each step and read by position, so entries added at the end while a
  // listing is open still turn up in it.
  const std::vector<FakeSystem::Entry>& entries = current->folders.at(opened.path);
  if (opened.next == entries.size()) {
    return false;
  }
  const FakeSystem::Entry& listed = entries[opened.next++];
  entry.text = listed.name;
  entry.name = entry.text;
  entry.kind = listed.listed;
  entry.hidden = listed.hidden;
  return true;
}

// ---- The primitives

void TakeOverHandlers() {}

// The host's port, where it has one.
const WindowsPort* Host() { return kHostWindowsPort; }

// Any planted code makes the answer "not the same"; its value doesn't matter. On a host without a
// Windows port only ASCII letters match across case.
bool SameNameCharacter(char32_t a, char32_t b) {
  if (Planted(Call::SameNameCharacter)) {
    return false;
  }
  return Host() != nullptr ? Host()->sameNameCharacter(a, b)
                           : UpperCaseAscii(a) == UpperCaseAscii(b);
}

// A page set by the test comes before the host's, and 0 is the answer when neither has one.
int CodePage() { return current->systemPage.value_or(Host() != nullptr ? Host()->codePage() : 0); }

int OemCodePage() { return Host() != nullptr ? Host()->oemCodePage() : 0; }

SystemPageShape ShapeOfPage(int codePage) {
  // An entry in pageShapes is what makes a page the test's own. Decode and Encode ask for it too,
  // so letters given for a page without a shape are not used.
  auto shape = current->pageShapes.find(codePage);
  if (shape != current->pageShapes.end()) {
    return shape->second;
  }
  return Host() != nullptr ? Host()->shapeOfPage(codePage) : SystemPageShape{};
}

// A page the test describes reads ASCII as ASCII and its letters as the
// test gives them, one byte each; the host reads any other page.
std::optional<std::u32string> Decode(std::string_view bytes, int codePage) {
  if (Planted(Call::Decode)) {
    return std::nullopt;
  }
  if (!current->pageShapes.contains(codePage)) {
    return Host() != nullptr ? Host()->decode(bytes, codePage) : std::nullopt;
  }
  const std::map<unsigned char, char32_t>& letters = current->pageLetters[codePage];
  std::u32string text;
  for (char c : bytes) {
    auto byte = static_cast<unsigned char>(c);
    auto letter = letters.find(byte);
    // One high byte without a letter fails the whole text, with nothing put in its place. A page
    // described without any letters therefore reads ASCII only.
    if (byte >= 0x80 && letter == letters.end()) {
      return std::nullopt;
    }
    text += byte < 0x80 ? char32_t{byte} : letter->second;
  }
  return text;
}

// What such a page writes: ASCII as ASCII, a letter as the first byte that
// reads as it.
std::optional<std::string> Encode(std::string_view utf8, int codePage) {
  if (Planted(Call::Encode)) {
    return std::nullopt;
  }
  if (!current->pageShapes.contains(codePage)) {
    return Host() != nullptr ? Host()->encode(utf8, codePage) : std::nullopt;
  }
  const std::map<unsigned char, char32_t>& letters = current->pageLetters[codePage];
  std::string bytes;
  for (char32_t c : DecodeUtf8(utf8)) {
    if (c < 0x80) {
      bytes += static_cast<char>(c);
      continue;
    }
    auto letter = std::find_if(letters.begin(), letters.end(),
                               [&](const auto& entry) { return entry.second == c; });
    // As in Decode, one character the page lacks fails the whole text rather than being replaced.
    if (letter == letters.end()) {
      return std::nullopt;
    }
    bytes += static_cast<char>(letter->first);
  }
  return bytes;
}

int PeoplesCodePage(int lookupPage) {
  return current->peoplesPage.value_or(Host() != nullptr ? Host()->peoplesCodePage(lookupPage) : 0);
}

// No test under the fake takes the command line.
std::string CommandLine() { return Host() != nullptr ? Host()->commandLine() : std::string(); }

bool InterruptArrived() {
  if (Planted(Call::InterruptArrived)) {
    // The flag stays set, so once an interrupt has come, every later question is answered yes as
    // well.
    current->interrupted = true;
  }
  return current->interrupted;
}

// Ending the process would end the test run with it. The exception unwinds to the test instead and
// carries the exit status.
void ExitProcessNow(int status) { throw RunEnded{status}; }

FileKind KindOfFile(SystemHandle handle) {
  if (Planted(Call::KindOfFile)) {
    return FileKind::Other;
  }
  if (auto kind = current->kinds.find(handle); kind != current->kinds.end()) {
    return kind->second;
  }
  if (auto of = current->duplicates.find(handle); of != current->duplicates.end()) {
    // Asking about the original passes through Planted again, so one question about a duplicate
    // counts as two calls. That matters when choosing nth for Call::KindOfFile.
    return KindOfFile(of->second);
  }
  return current->open.contains(handle) || current->redirected.contains(handle) ? FileKind::DiskFile
                                                                                : FileKind::Other;
}

// The handle keeps the folder's own path, which RemoveCreated later needs to find the entry. It is
// set to kNoHandle first, so a failure leaves none behind.
int OpenFolder(const std::string& dir, SystemHandle& folder) {
  folder = kNoHandle;
  if (std::optional<int> code = Planted(Call::OpenFolder)) {
    return Classified(*code, Direction::Writing);
  }
  std::string path = Canonical(dir);
  if (!current->folders.contains(path)) {
    return Classified(kHostCodes.pathNotFound, Direction::Writing);
  }
  folder = NewHandle({.path = path, .folder = true});
  return 0;
}

int OpenForWriting(SystemHandle /*folder*/, const std::string& dir, std::string_view name,
                   OpenedForWriting& opened) {
  opened = {};
  if (std::optional<int> code = Planted(Call::OpenForWriting, dir + std::string(name))) {
    return Classified(*code, Direction::Writing);
  }
  std::string folder = Canonical(dir);
  if (!current->folders.contains(folder)) {
    return Classified(kHostCodes.pathNotFound, Direction::Writing);
  }
  std::string path = folder + std::string(name);
  FakeSystem::Node* node = NodeAt(path);
  // NodeAt folds names where the folder does, so cust.x00 finds an existing CUST.X00 there and no
  // second entry is made.
  if (node == nullptr) {
    current->folders[folder].push_back({std::string(name), EntryKind::RegularFile});
    auto made = std::make_shared<FakeSystem::Node>();
    made->id = current->nextId++;
    current->nodes[path] = made;
    opened.created = true;
  } else if (node->linkTo) {
    opened.linkTarget = node->linkTo;
    // Success without a handle: a link is not followed here. The caller has to look at linkTarget
    // before it uses the handle.
    return 0;
  } else if (!node->regular && !node->device) {
    return Classified(kHostCodes.accessDenied, Direction::Writing);  // a folder
  }
  // An existing file is opened with its bytes intact; emptying it is a step of its own,
  // EmptyOpenFile.
  opened.handle = NewHandle({.path = path});
  // Looked up again because node is still null when the file was made just above.
  if (NodeAt(path)->device) {
    current->kinds[opened.handle] = FileKind::CharacterDevice;
  }
  return 0;
}

int EmptyOpenFile(SystemHandle handle) {
  if (std::optional<int> code = Planted(Call::EmptyOpenFile)) {
    return Classified(*code, Direction::Writing);
  }
  // A handle that leads to no file, such as a pipe, has nothing to empty, and the call still
  // succeeds.
  if (FakeSystem::Node* node = NodeOf(handle)) {
    node->bytes.clear();
  }
  return 0;
}

bool WritesAtEnd(SystemHandle handle) { return current->appending.contains(handle); }

// A copy of a handle the fake did not open: what it writes reaches the
// original's file or pipe.
int DuplicateDescriptor(int descriptor, SystemHandle& copy) {
  copy = kNoHandle;
  if (std::optional<int> code = Planted(Call::DuplicateDescriptor)) {
    return Classified(*code, Direction::Writing);
  }
  // The copy is a handle of its own, counted by OpenHandles until closed, but has no path or node.
  // The entry in duplicates leads NodeOf, KindOfFile and WriteSome to the original.
  copy = NewHandle({});
  current->duplicates[copy] = descriptor;
  return 0;
}

int RemoveCreated(SystemHandle folder, std::string_view name, SystemHandle /*file*/) {
  if (std::optional<int> code = Planted(Call::RemoveCreated)) {
    return Classified(*code, Direction::Writing);
  }
  const std::string& dir = current->open.at(folder).path;
  // Takes away the name and its folder entry. A handle still open keeps the node, so the order of
  // closing and removing makes no difference here.
  current->nodes.erase(dir + std::string(name));
  std::vector<FakeSystem::Entry>& entries = current->folders[dir];
  std::erase_if(entries, [&](const FakeSystem::Entry& entry) { return entry.name == name; });
  return 0;
}

int WriteSome(SystemHandle handle, std::string_view text, std::size_t& written) {
  written = 0;
  if (std::optional<int> code = Planted(Call::WriteSome)) {
    return Classified(*code, Direction::Writing);
  }
  // Planted has just counted this call, so the count is this call's own number. After
  // ShortWrite(2, 3) the second write takes at most three bytes and reports success, leaving the
  // caller to write the rest.
  if (auto limit = current->shortWrites.find(current->calls[Call::WriteSome]);
      limit != current->shortWrites.end()) {
    text = text.substr(0, limit->second);
  }
  if (FakeSystem::Node* node = NodeOf(handle)) {
    // Writes are added at the end; the fake keeps no position for writing.
    node->bytes += text;
  } else {
    auto of = current->duplicates.find(handle);
    // Text for a handle without a file is collected under the original descriptor, so what went
    // through a copy and what went directly read as one stream, in order.
    current->foreign[of != current->duplicates.end() ? of->second : handle] += text;
  }
  written = text.size();
  return 0;
}

// Fails with the code planted, or (none planted) takes the handle for no
// console.
std::optional<int> WriteToConsole(SystemHandle handle, std::string_view utf8) {
  if (std::optional<int> code = Planted(Call::WriteToConsole)) {
    return *code != 0 ? std::optional<int>(Classified(*code, Direction::Writing)) : std::nullopt;
  }
  auto console = current->consoles.find(handle);
  if (console == current->consoles.end()) {
    return std::nullopt;
  }
  console->second += utf8;
  return 0;
}

int CloseHandle(SystemHandle& handle, Direction direction) {
  // The handle is given up before a planted failure is reported. A close that fails has closed all
  // the same, and the caller must not close again.
  current->open.erase(handle);
  current->kinds.erase(handle);
  current->duplicates.erase(handle);
  handle = kNoHandle;
  std::optional<int> code = Planted(Call::CloseHandle);
  return code ? Classified(*code, direction) : 0;
}

int DescribeOpenFile(SystemHandle handle, OpenFileFacts& facts) {
  facts = {};
  if (std::optional<int> code = Planted(Call::DescribeOpenFile)) {
    return Classified(*code, Direction::Writing);
  }
  if (handle == kNoHandle) {
    return kInvalidHandle;  // as the system answers for no descriptor
  }
  // Folders come first, since their handles have no node and would pass for a pipe below.
  if (auto opened = current->open.find(handle);
      opened != current->open.end() && opened->second.folder) {
    facts.identity = {.volume = 7, .file = FolderId(opened->second.path)};
    facts.mount = 1;
    return 0;
  }
  const FakeSystem::Node* node = NodeOf(handle);
  if (node == nullptr || !node->regular) {
    return 0;  // a pipe, a console, a device
  }
  facts.regularFile = true;
  facts.size = static_cast<long long>(node->bytes.size());
  facts.identity = IdentityOf(*node);
  facts.mount = node->mount;
  // The link count is worked out from the names: a file with one AddLink name has 2. Names made by
  // BindOver are left out, as a mount adds no link.
  for (const auto& [path, other] : current->nodes) {
    facts.links += other.get() == node && !current->binds.contains(path) ? 1U : 0U;
  }
  // A file opened by its bound name reports mount 2, while the same node opened by its own name
  // keeps its own mount. Only the path used to open it tells them apart.
  if (auto opened = current->open.find(handle);
      opened != current->open.end() && current->binds.contains(opened->second.path)) {
    facts.mount = 2;
  }
  return 0;
}

// The fake's folders are named as the test wrote them.
std::string ListingPath(const std::string& dir) { return dir; }

// No name of the fake is a short one.
std::optional<std::string> LongFilePath(const std::string& /*path*/) {
  (void)Planted(Call::LongFilePath);
  // A planted code is dropped, since the answer is the same either way, but the call is counted
  // and an action planned for it does run.
  return std::nullopt;
}

// The table's name is not used to filter: all entries of the folder come back, other tables' files
// included, and the caller has to pick its own.
int OpenListing(const std::string& folder, std::string_view /*tableName*/, SystemHandle& listing,
                ListingEntry& first) {
  listing = kNoHandle;
  if (std::optional<int> code = Planted(Call::OpenListing, folder)) {
    return Classified(*code, Direction::Reading);
  }
  if (!current->folders.contains(Canonical(folder))) {
    return Classified(kHostCodes.pathNotFound, Direction::Reading);
  }
  listing = NewHandle({.path = Canonical(folder)});
  // An empty folder answers kFileNotFound with the listing already open, so the caller has to
  // close it in that case too.
  return TakeEntry(listing, first) ? 0 : kFileNotFound;
}

int NextListingEntry(SystemHandle listing, ListingEntry& entry) {
  if (std::optional<int> code = Planted(Call::NextListingEntry)) {
    return Classified(*code, Direction::Reading);
  }
  return TakeEntry(listing, entry) ? 0 : kNoMoreFiles;
}

// Can't be made to fail and isn't counted.
void CloseListing(SystemHandle& listing) {
  current->open.erase(listing);
  listing = kNoHandle;
}

int LookAtListed(const ListedFile& listed, EntryKind& kind, FileIdentity& identity) {
  if (std::optional<int> code = Planted(Call::LookAtListed)) {
    return Classified(*code, Direction::Reading);
  }
  std::string dir = Canonical(std::string(listed.dir));
  // An empty name asks about the folder itself. MoveFolder leaves the old folder's entries in
  // place, so movedFolders has to be asked as well to know that it is gone.
  if (listed.name.empty()) {
    if (!current->folders.contains(dir) || current->movedFolders.contains(dir)) {
      return Classified(kHostCodes.pathNotFound, Direction::Reading);
    }
    kind = EntryKind::NotRegularFile;
    identity = {.volume = 7, .file = FolderId(dir)};
    return 0;
  }
  const FakeSystem::Node* node = NodeAt(PathOf(dir, listed.name));
  if (node == nullptr) {
    return Classified(kHostCodes.fileNotFound, Direction::Reading);
  }
  kind = node->regular ? EntryKind::RegularFile : EntryKind::NotRegularFile;
  identity = IdentityOf(*node);
  return 0;
}

int OpenListedFile(const ListedFile& listed, SystemHandle& handle, bool& regularFile) {
  handle = kNoHandle;
  // Only a kind known to be something else is turned down unopened, and such a call isn't counted.
  // An Unknown kind goes on to be looked at.
  regularFile = listed.kind != EntryKind::NotRegularFile;
  if (!regularFile) {
    return 0;
  }
  std::string path = PathOf(listed.dir, listed.name);
  if (std::optional<int> code = Planted(Call::OpenListedFile, path)) {
    return Classified(*code, Direction::Reading);
  }
  const FakeSystem::Node* node = NodeAt(path);
  if (node == nullptr) {
    // A file missing because its folder was moved away reports a missing path; one that is merely
    // gone reports a missing file.
    return Classified(current->movedFolders.contains(Canonical(std::string(listed.dir)))
                          ? kHostCodes.pathNotFound
                          : kHostCodes.fileNotFound,
                      Direction::Reading);
  }
  regularFile = node->regular;
  // For anything but a regular file the call succeeds with regularFile false and no handle, so
  // there is nothing to close.
  if (regularFile) {
    handle = NewHandle({.path = path});
  }
  return 0;
}

int SizeIfRegularFile(SystemHandle handle, std::optional<long long>& size) {
  size.reset();
  if (std::optional<int> code = Planted(Call::SizeIfRegularFile)) {
    return Classified(*code, Direction::Reading);
  }
  // Expects a handle from OpenListedFile, which opens regular files only; at() throws for one that
  // isn't open.
  const FakeSystem::Node& node = *current->open.at(handle).node;
  size = static_cast<long long>(node.bytes.size());
  return 0;
}

int ReadSome(SystemHandle handle, std::span<unsigned char> buffer, std::size_t& got) {
  got = 0;
  FakeSystem::Open& opened = current->open.at(handle);
  if (std::optional<int> code = Planted(Call::ReadSome, opened.path)) {
    return Classified(*code, Direction::Reading);
  }
  const std::string& bytes = opened.node->bytes;
  std::size_t room = buffer.size();
  if (auto limit = current->shortReads.find(current->calls[Call::ReadSome]);
      limit != current->shortReads.end()) {
    room = std::min(room, limit->second);
  }
  // With 10 bytes, position 8 and room for 4, this gives min(4, 10 - 8) = 2. The inner min covers
  // a file that shrank below the position, where the subtraction would otherwise wrap round; it
  // gives 0, the end of the file.
  got = std::min(room, bytes.size() - std::min(bytes.size(), opened.next));
  for (std::size_t i = 0; i < got; ++i) {
    buffer[i] = static_cast<unsigned char>(bytes[opened.next + i]);
  }
  opened.next += got;
  return 0;
}

// Not faked: the standard handles are the host's own. What is written to them is still caught
// here, in foreign, under their numbers.
int TakeStandardHandles(StandardHandles& handles) {
  return kHostSystem.takeStandardHandles(handles);
}

const System kFakeSystem = {
    .takeOverHandlers = TakeOverHandlers,
    .interruptArrived = InterruptArrived,
    .exitProcessNow = ExitProcessNow,
    .takeStandardHandles = TakeStandardHandles,
    .kindOfFile = KindOfFile,
    .writeSome = WriteSome,
    .closeHandle = CloseHandle,
    .describeOpenFile = DescribeOpenFile,
    .writesAtEnd = WritesAtEnd,
    .openFolder = OpenFolder,
    .openForWriting = OpenForWriting,
    .emptyOpenFile = EmptyOpenFile,
    .duplicateDescriptor = DuplicateDescriptor,
    .removeCreated = RemoveCreated,
    .openListing = OpenListing,
    .nextListingEntry = NextListingEntry,
    .closeListing = CloseListing,
    .lookAtListed = LookAtListed,
    .openListedFile = OpenListedFile,
    .sizeIfRegularFile = SizeIfRegularFile,
    .readSome = ReadSome,
};

// Installed on every host, so the Windows side of the program can be tested where the host has no
// such port. The functions then use the test's settings or plain fallbacks.
const WindowsPort kFakePort = {
    .sameNameCharacter = SameNameCharacter,
    .codePage = CodePage,
    .oemCodePage = OemCodePage,
    .shapeOfPage = ShapeOfPage,
    .encode = Encode,
    .decode = Decode,
    .peoplesCodePage = PeoplesCodePage,
    .commandLine = CommandLine,
    .writeToConsole = WriteToConsole,
    .listingPath = ListingPath,
    .longFilePath = LongFilePath,
};

// The standard files as the tests found them: a test may give one up.
SystemHandle hostOutput = kNoHandle;
SystemHandle hostError = kNoHandle;

// What a test held of a standard file ends with it.
void ForgetHeld(TextFile& file) {
  file.judge = {};
  file.held = false;
  file.heldText.clear();
}

}  // namespace

// Goes by the handle saved in the constructor, so it still answers after a test has given up
// standard output. Text redirected to a file is found in that file instead.
std::string FakeSystem::WrittenToOutput() const { return WrittenTo(hostOutput); }

FakeSystem::FakeSystem() {
  (void)FlushText(StandardOutput());
  // The flush above has to come first, while the host's system is still in use, so that earlier
  // text reaches the real output and not the fake. The handles are saved for the destructor to put
  // back.
  hostOutput = StandardOutput().handle;
  hostError = StandardError().handle;
  // Must be set before the tables are installed and StartUp runs, because a function called
  // through them uses it at once.
  current = this;
  UseSystem(kFakeSystem);
  UseWindowsPort(&kFakePort);
  StartUp();
  // Standard output is asked about under the fake: a pipe that has taken
  // nothing yet.
  StandardOutput().kind = FileKind::NotAskedYet;
  StandardError().kind = FileKind::NotAskedYet;
  StandardOutput().handedOver = false;
}

FakeSystem::~FakeSystem() {
  // What the test left for standard output never reaches the host's.
  StandardOutput().used = 0;
  // What was learned of the standard files under the fake doesn't hold for the host's, so they are
  // to be asked about anew.
  StandardOutput().kind = FileKind::NotAskedYet;
  StandardError().kind = FileKind::NotAskedYet;
  StandardOutput().handle = hostOutput;
  StandardError().handle = hostError;
  ForgetHeld(StandardOutput());
  ForgetHeld(StandardError());
  // The new-handler belongs to the whole process; one set during the test would otherwise stay for
  // later tests.
  std::set_new_handler(nullptr);
  UseSystem(kHostSystem);
  UseWindowsPort(kHostWindowsPort);
  // Cleared last, once no table leads to the fake's functions any more.
  current = nullptr;
}

// Creates the folder if it is new and leaves an existing one as it is. Paths are made by joining
// folder and name directly, so a folder's name has to end in '/'.
void FakeSystem::AddFolder(const std::string& dir) { folders[dir]; }

void FakeSystem::AddFile(const std::string& dir, const std::string& name, const std::string& bytes,
                         EntryKind listed) {
  // The listed kind is kept apart from the node's real one, so a listing can say Unknown, or
  // something untrue, about a file that opens normally.
  folders[dir].push_back({name, listed});
  nodes[dir + name] = std::make_shared<Node>(
      Node{.regular = true, .device = false, .bytes = bytes, .id = nextId++});
}

// The node is neither a regular file nor a device, and OpenForWriting refuses it as it would a
// folder.
void FakeSystem::AddOther(const std::string& dir, const std::string& name, EntryKind listed) {
  folders[dir].push_back({name, listed});
  nodes[dir + name] =
      std::make_shared<Node>(Node{.regular = false, .device = false, .bytes = {}, .id = nextId++});
}

// Erases the node but not the folder's entry: the name is still listed and then can't be opened,
// like a file deleted between listing and opening.
void FakeSystem::Remove(const std::string& path) { nodes.erase(path); }

void FakeSystem::MoveFolder(const std::string& from, const std::string& to) {
  // Copied and not taken away, because a listing open on the old path still reads its entries from
  // there. Each entry must have its node, or at() below throws.
  folders[to] = folders.at(from);
  for (const Entry& entry : folders[to]) {
    nodes[to + entry.name] = nodes.at(from + entry.name);
    nodes.erase(from + entry.name);
  }
  movedFolders.insert(from);
}

void FakeSystem::AddLink(const std::string& dir, const std::string& name, const std::string& path) {
  folders[dir].push_back({name, EntryKind::RegularFile});
  // Both names share one node, like a hard link: the same bytes and identity, and a link count
  // that includes both.
  nodes[dir + name] = nodes.at(path);
}

void FakeSystem::AddSymlink(const std::string& dir, const std::string& name,
                            const std::string& to) {
  // Listed as Unknown, so the program has to look for itself. The target is only stored; the fake
  // doesn't follow it.
  folders[dir].push_back({name, EntryKind::Unknown});
  nodes[dir + name] = std::make_shared<Node>(Node{.regular = false, .id = nextId++, .linkTo = to});
}

void FakeSystem::AliasFolder(const std::string& alias, const std::string& dir) {
  aliases[alias] = dir;
}

// The mount is set on the node, so each name of the file shows it, and it differs from the 1 that
// folders report. BindOver marks a single name instead.
void FakeSystem::MountOver(const std::string& path) { nodes.at(path)->mount = 2; }

void FakeSystem::BindOver(const std::string& dir, const std::string& name,
                          const std::string& source) {
  folders[dir].push_back({name, EntryKind::RegularFile});
  nodes[dir + name] = nodes.at(source);
  binds.insert(dir + name);
}

void FakeSystem::Hide(const std::string& path) {
  std::size_t cut = path.rfind('/') + 1;
  for (Entry& entry : folders.at(path.substr(0, cut))) {
    // Only the listing's mark changes; the file opens as before. An entry hidden earlier stays
    // hidden.
    entry.hidden = entry.hidden || entry.name == path.substr(cut);
  }
}

void FakeSystem::FoldNames(const std::string& dir) { foldingFolders.insert(dir); }

void FakeSystem::InterruptDuring(Call call, const std::string& path) {
  interruptsDuring.insert({call, path});
}

void FakeSystem::Before(Call call, int nth, std::function<void()> action) {
  // A second action for the same call and number replaces the first.
  actions[{call, nth}] = std::move(action);
}

void FakeSystem::RedirectTo(SystemHandle handle, const std::string& path) {
  // The path is looked up when the handle is used, so the file may be added after this.
  redirected[handle] = path;
}

// The code is one of the host's, an errno value or a Windows error, and so differs between
// systems; kHostCodes names some for both. For WriteToConsole 0 means that the handle is no
// console.
void FakeSystem::Fail(Call call, int nth, int hostCode) { failures[{call, nth}] = hostCode; }

void FakeSystem::ShortRead(int nth, std::size_t bytes) { shortReads[nth] = bytes; }

void FakeSystem::ShortWrite(int nth, std::size_t bytes) { shortWrites[nth] = bytes; }

// Naming the handle is enough: an entry with no text yet marks it as a console.
void FakeSystem::MakeConsole(SystemHandle handle) { consoles[handle]; }

void FakeSystem::MakeDiskFile(SystemHandle handle) { kinds[handle] = FileKind::DiskFile; }

void FakeSystem::MakeDevice(SystemHandle handle) { kinds[handle] = FileKind::CharacterDevice; }

void FakeSystem::AddDevice(const std::string& dir, const std::string& name) {
  folders[dir].push_back({name, EntryKind::NotRegularFile});
  // A handle opened on it is marked as a character device, yet what is written is kept in the
  // node, so File shows it.
  nodes[dir + name] =
      std::make_shared<Node>(Node{.regular = false, .device = true, .bytes = {}, .id = nextId++});
}

int FakeSystem::Calls(Call call) const {
  auto found = calls.find(call);
  return found == calls.end() ? 0 : found->second;
}

// Takes the path exactly as stored, without aliases or folded names. No value means no such file,
// while an empty file gives an empty string.
std::optional<std::string> FakeSystem::File(const std::string& path) const {
  auto found = nodes.find(path);
  if (found == nodes.end()) {
    return std::nullopt;
  }
  return found->second->bytes;
}

std::string FakeSystem::WrittenTo(SystemHandle handle) const {
  auto found = foreign.find(handle);
  return found == foreign.end() ? std::string() : found->second;
}

std::string FakeSystem::ShownOn(SystemHandle console) const {
  auto found = consoles.find(console);
  return found == consoles.end() ? std::string() : found->second;
}

// Counts folders, listings and duplicates as well as files, so zero at the end of a run shows that
// everything opened was closed.
std::size_t FakeSystem::OpenHandles() const { return open.size(); }

std::string Report(int code, std::uint32_t place) {
  return std::string(FormatRunErrorReport(code, Place{place}).View());
}

}  // namespace morlent::testing
