/*
 * Stands in for the operating system with folders and files held in maps, so that a test can run
 * the program's steps and make a chosen call fail. Constructing a FakeSystem installs a table of
 * functions through UseSystem; the run then calls these, and they reach the test's data through
 * one shared pointer. A call that can fail first counts itself and looks for a planted failure,
 * and only then touches the folders, nodes and open handles. Destroying the object puts the host's
 * table back.
 */
#include "fake_system.h"

#include <algorithm>
#include <new>
#include <utility>

#include "platform/error_codes.h"
#include "platform/file_name.h"
#include "platform/run.h"
#include "platform/text_output.h"

namespace morlent::testing {

namespace {

// The functions in the table take no object, so they find the test's state here. It is set only
// while a FakeSystem lives, and a second one alive at the same time would take the first one's
// place.
FakeSystem* current = nullptr;

// The code the call, counted, is planted with; none when it goes well.
std::optional<int> Planted(Call call) {
  // The count goes up whether or not a failure is planted, so nth means the nth attempt. After
  // Fail(Call::ReadSome, 2, code), the first read goes well, the second fails and the third goes
  // well again.
  int nth = ++current->calls[call];
  auto found = current->failures.find({call, nth});
  if (found == current->failures.end()) {
    return std::nullopt;
  }
  return found->second;
}

// Planted codes are the host's own and are translated as real ones are, so direction matters: on
// POSIX an EIO becomes 160 on a write and 161 on a read.
int Classified(int hostCode, Direction direction) {
  return kHostSystem.errorCodeFor(hostCode, direction);
}

// There is no separator to add, because folder names end with one: "data/" and "CUST.XG1" give
// "data/CUST.XG1", and "" leaves the bare name.
std::string PathOf(std::string_view dir, std::string_view name) {
  return std::string(dir) + std::string(name);
}

// The pointer stays good while other nodes are added, since the map does not move its elements,
// but not once Remove takes this one away.
FakeSystem::Node* NodeAt(const std::string& path) {
  auto found = current->nodes.find(path);
  return found == current->nodes.end() ? nullptr : &found->second;
}

// The volume is the same for every node, so two identities differ only by id.
FileIdentity IdentityOf(const FakeSystem::Node& node) { return {.volume = 7, .file = node.id}; }

// Numbers only go up and are not used again, so a handle kept after its close is not mistaken for
// a later one.
SystemHandle NewHandle(FakeSystem::Open opened) {
  SystemHandle handle = current->nextHandle++;
  current->open.emplace(handle, std::move(opened));
  return handle;
}

// Gives the next entry in the order the test added them, or false at the end. The names come from
// the folder, not from the nodes, so a file taken away by Remove is still listed.
bool TakeEntry(SystemHandle listing, ListingEntry& entry) {
  FakeSystem::Open& opened = current->open.at(listing);
  const std::vector<FakeSystem::Entry>& entries = current->folders.at(opened.path);
  if (opened.next == entries.size()) {
    return false;
  }
  const FakeSystem::Entry& listed = entries[opened.next++];
  // The text is filled first, because the name is taken from it.
  entry.text = listed.name;
  entry.name = entry.text;
  entry.kind = listed.listed;
  entry.hidden = false;
  return true;
}

// ---- The primitives

void TakeOverHandlers() {}

int CodePage() { return current->systemPage.value_or(kHostSystem.codePage()); }

SystemPageShape ShapeOfPage(int codePage) {
  auto shape = current->pageShapes.find(codePage);
  return shape != current->pageShapes.end() ? shape->second : kHostSystem.shapeOfPage(codePage);
}

int PeoplesCodePage(int lookupPage) {
  return current->peoplesPage.value_or(kHostSystem.peoplesCodePage(lookupPage));
}

// Once the planted call is reached the interrupt stays: with Fail(Call::InterruptArrived, 3), the
// first two calls say no, and the third and those after it say yes. The planted code itself is not
// used.
bool InterruptArrived() {
  if (Planted(Call::InterruptArrived)) {
    current->interrupted = true;
  }
  return current->interrupted;
}

// Throwing unwinds back to the test, where EndOf catches the status, instead of ending the test
// program.
void ExitProcessNow(int status) { throw RunEnded{status}; }

// A kind set for the handle comes before the general rule, so a device opened for writing is not
// taken for a disk file.
FileKind KindOfFile(SystemHandle handle) {
  if (auto kind = current->kinds.find(handle); kind != current->kinds.end()) {
    return kind->second;
  }
  return current->open.contains(handle) ? FileKind::DiskFile : FileKind::Other;
}

// Creates or empties a file in a folder that must already exist. An existing node keeps its id, so
// it is still recognised as the same file, and its place in the listing.
int CreateTextFile(const std::string& path, SystemHandle& handle) {
  // Cleared before anything can fail, so a caller that gets an error holds no handle.
  handle = kNoHandle;
  if (std::optional<int> code = Planted(Call::CreateTextFile)) {
    return Classified(*code, Direction::Writing);
  }
  std::string dir(SplitFileName(path).dir);
  if (!current->folders.contains(dir)) {
    return Classified(kHostCodes.pathNotFound, Direction::Writing);
  }
  FakeSystem::Node* node = NodeAt(path);
  if (node == nullptr) {
    // The new file joins the end of its folder, so a listing still under way will come to it.
    // Cutting off the folder leaves the name: "data/CUST.X00" becomes "CUST.X00".
    current->folders[dir].push_back({path.substr(dir.size()), EntryKind::RegularFile});
    node = &current->nodes[path];
    node->id = current->nextId++;
  }
  node->bytes.clear();
  handle = NewHandle({.path = path});
  if (node->device) {
    current->kinds[handle] = FileKind::CharacterDevice;
  }
  return 0;
}

int WriteSome(SystemHandle handle, std::string_view text, std::size_t& written) {
  written = 0;
  if (std::optional<int> code = Planted(Call::WriteSome)) {
    return Classified(*code, Direction::Writing);
  }
  // Planted has just counted this call, so the limit is looked up under the same number. With
  // ShortWrite(1, 3), writing "HELLO" stores "HEL" and reports 3 with no error, and the caller has
  // to send the rest.
  if (auto limit = current->shortWrites.find(current->calls[Call::WriteSome]);
      limit != current->shortWrites.end()) {
    text = text.substr(0, limit->second);
  }
  auto opened = current->open.find(handle);
  // Handles the fake did not open, such as standard output, have no node; what they receive is
  // gathered by handle for WrittenTo.
  if (opened == current->open.end()) {
    current->foreign[handle] += text;
  } else {
    current->nodes.at(opened->second.path).bytes += text;
  }
  written = text.size();
  return 0;
}

// No value means that the handle is no console, which differs from 0, a console that took the
// text.
std::optional<int> WriteToConsole(SystemHandle handle, std::string_view utf8) {
  auto console = current->consoles.find(handle);
  if (console == current->consoles.end()) {
    return std::nullopt;
  }
  console->second += utf8;
  return 0;
}

// The handle is released before the planted failure is looked up, so a close that fails still
// leaves nothing open and is not to be tried again.
int CloseHandle(SystemHandle& handle, Direction direction) {
  current->open.erase(handle);
  current->kinds.erase(handle);
  handle = kNoHandle;
  std::optional<int> code = Planted(Call::CloseHandle);
  return code ? Classified(*code, direction) : 0;
}

// Something that is there but is not a regular file gives success with look left as reset, without
// size or identity. No failure can be planted here.
int LookAtPath(const std::string& path, PathLook& look) {
  look = {};
  const FakeSystem::Node* node = NodeAt(path);
  if (node == nullptr) {
    return Classified(kHostCodes.fileNotFound, Direction::Reading);
  }
  if (node->regular) {
    look = {.regularFile = true,
            .size = static_cast<long long>(node->bytes.size()),
            .identity = IdentityOf(*node)};
  }
  return 0;
}

// The fake has no links, so a path is its own target.
int LookAtWriteTarget(const std::string& path, std::string& target, PathLook& look) {
  target = path;
  return LookAtPath(path, look);
}

std::optional<FileIdentity> IdentifyOpenFile(SystemHandle handle) {
  auto opened = current->open.find(handle);
  if (opened == current->open.end()) {
    return std::nullopt;
  }
  return IdentityOf(current->nodes.at(opened->second.path));
}

bool SameFolder(const std::string& a, const std::string& b) { return a == b; }

std::string ListingPath(const std::string& dir) { return dir; }

std::optional<std::string> LongFilePath(const std::string& /*path*/) { return std::nullopt; }

// The table name does not narrow the listing: the folder's entries come whatever they are called,
// and the caller has to pick its own.
int OpenListing(const std::string& folder, std::string_view /*tableName*/, SystemHandle& listing,
                ListingEntry& first) {
  listing = kNoHandle;
  if (std::optional<int> code = Planted(Call::OpenListing)) {
    return Classified(*code, Direction::Reading);
  }
  if (!current->folders.contains(folder)) {
    return Classified(kHostCodes.pathNotFound, Direction::Reading);
  }
  listing = NewHandle({.path = folder});
  // An empty folder gives kFileNotFound with the listing already open, so the handle still needs
  // CloseListing. Running out later gives kNoMoreFiles instead.
  return TakeEntry(listing, first) ? 0 : kFileNotFound;
}

int NextListingEntry(SystemHandle listing, ListingEntry& entry) {
  if (std::optional<int> code = Planted(Call::NextListingEntry)) {
    return Classified(*code, Direction::Reading);
  }
  return TakeEntry(listing, entry) ? 0 : kNoMoreFiles;
}

void CloseListing(SystemHandle& listing) {
  current->open.erase(listing);
  listing = kNoHandle;
}

SystemHandle ListingFolderHandle(SystemHandle /*listing*/) { return kNoHandle; }

// Answers from the node and not from what the listing said, so a test can make the two disagree
// through the listed argument of AddFile or AddOther.
int LookAtListed(const ListedFile& listed, EntryKind& kind) {
  if (std::optional<int> code = Planted(Call::LookAtListed)) {
    return Classified(*code, Direction::Reading);
  }
  const FakeSystem::Node* node = NodeAt(PathOf(listed.dir, listed.name));
  if (node == nullptr) {
    return Classified(kHostCodes.fileNotFound, Direction::Reading);
  }
  kind = node->regular ? EntryKind::RegularFile : EntryKind::NotRegularFile;
  return 0;
}

int OpenListedFile(const ListedFile& listed, SystemHandle& handle, bool& regularFile) {
  handle = kNoHandle;
  regularFile = listed.kind != EntryKind::NotRegularFile;
  // An entry listed as not regular is turned down before Planted, so it does not use up a number:
  // the nth open counts only entries that get past this point.
  if (!regularFile) {
    return 0;
  }
  if (std::optional<int> code = Planted(Call::OpenListedFile)) {
    return Classified(*code, Direction::Reading);
  }
  std::string path = PathOf(listed.dir, listed.name);
  const FakeSystem::Node* node = NodeAt(path);
  if (node == nullptr) {
    return Classified(kHostCodes.fileNotFound, Direction::Reading);
  }
  // The node has the last word. If it is not regular, the call succeeds with no handle, and the
  // caller must look at regularFile before using one.
  regularFile = node->regular;
  if (regularFile) {
    handle = NewHandle({.path = path});
  }
  return 0;
}

int SizeIfRegularFile(SystemHandle handle, std::optional<long long>& size,
                      std::optional<FileIdentity>* identity) {
  size.reset();
  if (std::optional<int> code = Planted(Call::SizeIfRegularFile)) {
    return Classified(*code, Direction::Reading);
  }
  const FakeSystem::Node& node = current->nodes.at(current->open.at(handle).path);
  size = static_cast<long long>(node.bytes.size());
  if (identity != nullptr) {
    *identity = IdentityOf(node);
  }
  return 0;
}

int ReadSome(SystemHandle handle, std::span<unsigned char> buffer, std::size_t& got) {
  got = 0;
  if (std::optional<int> code = Planted(Call::ReadSome)) {
    return Classified(*code, Direction::Reading);
  }
  FakeSystem::Open& opened = current->open.at(handle);
  const std::string& bytes = current->nodes.at(opened.path).bytes;
  std::size_t room = buffer.size();
  if (auto limit = current->shortReads.find(current->calls[Call::ReadSome]);
      limit != current->shortReads.end()) {
    room = std::min(room, limit->second);
  }
  // With 10 bytes, 8 already read and room for 4, this gives min(4, 10 - 8) = 2, and the next call
  // gives 0 with no error, which is the end of the file. The inner min keeps the unsigned
  // subtraction from wrapping if the file was emptied after part of it was read.
  got = std::min(room, bytes.size() - std::min(bytes.size(), opened.next));
  for (std::size_t i = 0; i < got; ++i) {
    buffer[i] = static_cast<unsigned char>(bytes[opened.next + i]);
  }
  opened.next += got;
  return 0;
}

// Text handling, the command line, error codes and the standard handles are the host's; what
// touches files, handles, interrupts or the exit is the fake's. The initializers must keep the
// order in which System declares its members, as C++ demands.
const System kFakeSystem = {
    .sameNameCharacter = kHostSystem.sameNameCharacter,
    .codePage = CodePage,
    .oemCodePage = kHostSystem.oemCodePage,
    .shapeOfPage = ShapeOfPage,
    .encode = kHostSystem.encode,
    .decode = kHostSystem.decode,
    .peoplesCodePage = PeoplesCodePage,
    .commandLine = kHostSystem.commandLine,
    .errorCodeFor = kHostSystem.errorCodeFor,
    .takeOverHandlers = TakeOverHandlers,
    .interruptArrived = InterruptArrived,
    .exitProcessNow = ExitProcessNow,
    .takeStandardHandles = kHostSystem.takeStandardHandles,
    .kindOfFile = KindOfFile,
    .createTextFile = CreateTextFile,
    .writeSome = WriteSome,
    .writeToConsole = WriteToConsole,
    .closeHandle = CloseHandle,
    .lookAtPath = LookAtPath,
    .lookAtWriteTarget = LookAtWriteTarget,
    .identifyOpenFile = IdentifyOpenFile,
    .sameFolder = SameFolder,
    .listingPath = ListingPath,
    .longFilePath = LongFilePath,
    .openListing = OpenListing,
    .nextListingEntry = NextListingEntry,
    .closeListing = CloseListing,
    .listingFolderHandle = ListingFolderHandle,
    .lookAtListed = LookAtListed,
    .openListedFile = OpenListedFile,
    .sizeIfRegularFile = SizeIfRegularFile,
    .readSome = ReadSome,
};

}  // namespace

FakeSystem::FakeSystem() {
  (void)FlushText(StandardOutput());
  // Must be set before StartUp, which runs through the fake's table and would otherwise reach a
  // null pointer.
  current = this;
  UseSystem(kFakeSystem);
  StartUp();
  // Standard output is asked about under the fake: a pipe.
  StandardOutput().kind = FileKind::NotAskedYet;
  StandardError().kind = FileKind::NotAskedYet;
}

FakeSystem::~FakeSystem() {
  // What the test left for standard output never reaches the host's.
  StandardOutput().used = 0;
  StandardOutput().kind = FileKind::NotAskedYet;
  StandardError().kind = FileKind::NotAskedYet;
  // With no handler set, an allocation that fails in a later test throws std::bad_alloc again.
  std::set_new_handler(nullptr);
  // The host's table goes back before the pointer is cleared, so no call can reach the fake
  // without its state.
  UseSystem(kHostSystem);
  current = nullptr;
}

// Naming the folder is enough to create it; one that exists keeps its entries.
void FakeSystem::AddFolder(const std::string& dir) { folders[dir]; }

void FakeSystem::AddFile(const std::string& dir, const std::string& name, const std::string& bytes,
                         EntryKind listed) {
  // The entry and the node are separate: adding the same name twice lists it twice, while the
  // later bytes and a new id replace the earlier ones.
  folders[dir].push_back({name, listed});
  nodes[dir + name] = {.regular = true, .device = false, .bytes = bytes, .id = nextId++};
}

void FakeSystem::AddOther(const std::string& dir, const std::string& name, EntryKind listed) {
  folders[dir].push_back({name, listed});
  nodes[dir + name] = {.regular = false, .device = false, .bytes = {}, .id = nextId++};
}

// The folder's entry stays, so the file is still listed, but looking at it or opening it then says
// that it is not found.
void FakeSystem::Remove(const std::string& path) { nodes.erase(path); }

void FakeSystem::Fail(Call call, int nth, int hostCode) { failures[{call, nth}] = hostCode; }

void FakeSystem::ShortRead(int nth, std::size_t bytes) { shortReads[nth] = bytes; }

void FakeSystem::ShortWrite(int nth, std::size_t bytes) { shortWrites[nth] = bytes; }

// Creates an empty record, which is what marks the handle as a console for WriteToConsole.
// KindOfFile does not consult it.
void FakeSystem::MakeConsole(SystemHandle handle) { consoles[handle]; }

void FakeSystem::MakeDiskFile(SystemHandle handle) { kinds[handle] = FileKind::DiskFile; }

void FakeSystem::MakeDevice(SystemHandle handle) { kinds[handle] = FileKind::CharacterDevice; }

// CreateTextFile accepts a device like a file, but marks the handle as a character device.
void FakeSystem::AddDevice(const std::string& dir, const std::string& name) {
  folders[dir].push_back({name, EntryKind::NotRegularFile});
  nodes[dir + name] = {.regular = false, .device = true, .bytes = {}, .id = nextId++};
}

int FakeSystem::Calls(Call call) const {
  auto found = calls.find(call);
  return found == calls.end() ? 0 : found->second;
}

// No value means that no such path exists, whereas an empty string is a file that was created and
// holds nothing.
std::optional<std::string> FakeSystem::File(const std::string& path) const {
  auto found = nodes.find(path);
  if (found == nodes.end()) {
    return std::nullopt;
  }
  return found->second.bytes;
}

std::string FakeSystem::WrittenTo(SystemHandle handle) const {
  auto found = foreign.find(handle);
  return found == foreign.end() ? std::string() : found->second;
}

std::string FakeSystem::ShownOn(SystemHandle console) const {
  auto found = consoles.find(console);
  return found == consoles.end() ? std::string() : found->second;
}

std::size_t FakeSystem::OpenHandles() const { return open.size(); }

std::string Report(int code, std::uint32_t place) {
  return std::string(FormatRunErrorReport(code, Place{place}).View());
}

}  // namespace morlent::testing
