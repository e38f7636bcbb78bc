#include "platform/calls.h"

#include <cstdlib>

#include "platform/code_page.h"
#include "platform/run.h"

namespace morlent::platform {

namespace {

// How often a call a signal interrupted is made again: a file system that
// is interrupted for ever must not spin the run.
constexpr int kInterruptedRetries = 100;

// Makes call, again while a signal interrupts it. A keyboard interrupt that
// came in meanwhile ends the run there, as at any step; one interrupted to
// the end fails as the system's calls fail for a reason the run has no
// code for.
template <class Call>
int RetriedWhileInterrupted(Call call) {
  int code = call();
  for (int retries = 0; code == kInterruptedCall && retries < kInterruptedRetries; ++retries) {
    if (InterruptArrived()) {
      CheckInterrupt();
      break;  // the run is ending already: no more tries
    }
    code = call();
  }
  return code == kInterruptedCall ? kGeneralFailure : code;
}

// After a call that can wait: a keyboard interrupt that came in ends the
// run. The system is asked first, here, since this runs once a listed
// entry.
int CheckedForInterrupt(int code) {
  if (TheSystem().interruptArrived()) {
    CheckInterrupt();
  }
  return code;
}

// Running out of memory or descriptors stops the run at once, whatever
// the caller would make of another failure (one it may pass over).
int StoppedIfOutOfResources(int code) {
  if (code == kOutOfMemory || code == kTooManyOpenFiles) {
    StopIfOutOfResources(code);
  }
  return code;
}

const WindowsPort* Port() { return TheWindowsPort(); }

}  // namespace

// ---- The run

void TakeOverHandlers() { TheSystem().takeOverHandlers(); }

bool InterruptArrived() { return TheSystem().interruptArrived(); }

void ExitProcessNow(int status) {
  TheSystem().exitProcessNow(status);
  std::abort();  // no system's exit comes back
}

// ---- Files

int TakeStandardHandles(StandardHandles& handles) {
  return RetriedWhileInterrupted([&] { return TheSystem().takeStandardHandles(handles); });
}

FileKind KindOfFile(SystemHandle handle) { return TheSystem().kindOfFile(handle); }

int WriteSome(SystemHandle handle, std::string_view text, std::size_t& written) {
  return CheckedForInterrupt(
      RetriedWhileInterrupted([&] { return TheSystem().writeSome(handle, text, written); }));
}

// An interrupted close has closed all the same.
int CloseHandle(SystemHandle& handle, Direction direction) {
  int code = TheSystem().closeHandle(handle, direction);
  return CheckedForInterrupt(code == kInterruptedCall ? 0 : code);
}

int DescribeOpenFile(SystemHandle handle, OpenFileFacts& facts) {
  return StoppedIfOutOfResources(
      RetriedWhileInterrupted([&] { return TheSystem().describeOpenFile(handle, facts); }));
}

bool WritesAtEnd(SystemHandle handle) { return TheSystem().writesAtEnd(handle); }

// ---- The result file

int OpenFolder(const std::string& dir, SystemHandle& folder) {
  return StoppedIfOutOfResources(CheckedForInterrupt(
      RetriedWhileInterrupted([&] { return TheSystem().openFolder(dir, folder); })));
}

int OpenForWriting(SystemHandle folder, const std::string& dir, std::string_view name,
                   OpenedForWriting& opened) {
  CheckInterrupt();
  return StoppedIfOutOfResources(CheckedForInterrupt(RetriedWhileInterrupted(
      [&] { return TheSystem().openForWriting(folder, dir, name, opened); })));
}

int EmptyOpenFile(SystemHandle handle) {
  return StoppedIfOutOfResources(CheckedForInterrupt(
      RetriedWhileInterrupted([&] { return TheSystem().emptyOpenFile(handle); })));
}

int DuplicateDescriptor(int descriptor, SystemHandle& copy) {
  return StoppedIfOutOfResources(
      RetriedWhileInterrupted([&] { return TheSystem().duplicateDescriptor(descriptor, copy); }));
}

int RemoveCreated(SystemHandle folder, std::string_view name, SystemHandle file) {
  return RetriedWhileInterrupted([&] { return TheSystem().removeCreated(folder, name, file); });
}

// ---- Listing a folder

int OpenListing(const std::string& folder, std::string_view tableName, SystemHandle& listing,
                ListingEntry& first) {
  return StoppedIfOutOfResources(CheckedForInterrupt(RetriedWhileInterrupted(
      [&] { return TheSystem().openListing(folder, tableName, listing, first); })));
}

int NextListingEntry(SystemHandle listing, ListingEntry& entry) {
  return StoppedIfOutOfResources(CheckedForInterrupt(
      RetriedWhileInterrupted([&] { return TheSystem().nextListingEntry(listing, entry); })));
}

void CloseListing(SystemHandle& listing) { TheSystem().closeListing(listing); }

int LookAtListed(const ListedFile& listed, EntryKind& kind, FileIdentity& identity) {
  return StoppedIfOutOfResources(CheckedForInterrupt(
      RetriedWhileInterrupted([&] { return TheSystem().lookAtListed(listed, kind, identity); })));
}

int OpenListedFile(const ListedFile& listed, SystemHandle& handle, bool& regularFile) {
  return StoppedIfOutOfResources(CheckedForInterrupt(RetriedWhileInterrupted(
      [&] { return TheSystem().openListedFile(listed, handle, regularFile); })));
}

int SizeIfRegularFile(SystemHandle handle, std::optional<long long>& size) {
  return StoppedIfOutOfResources(
      RetriedWhileInterrupted([&] { return TheSystem().sizeIfRegularFile(handle, size); }));
}

int ReadSome(SystemHandle handle, std::span<unsigned char> buffer, std::size_t& got) {
  return StoppedIfOutOfResources(CheckedForInterrupt(
      RetriedWhileInterrupted([&] { return TheSystem().readSome(handle, buffer, got); })));
}

// ---- Names and text

bool SameNameCharacter(char32_t a, char32_t b) {
  return Port() != nullptr ? Port()->sameNameCharacter(a, b)
                           : UpperCaseAscii(a) == UpperCaseAscii(b);
}

int CodePage() { return Port() != nullptr ? Port()->codePage() : 0; }

int OemCodePage() { return Port() != nullptr ? Port()->oemCodePage() : 0; }

SystemPageShape ShapeOfPage(int codePage) {
  return Port() != nullptr ? Port()->shapeOfPage(codePage) : SystemPageShape{};
}

std::optional<std::string> Encode(std::string_view utf8, int codePage) {
  return Port() != nullptr ? Port()->encode(utf8, codePage) : std::nullopt;
}

std::optional<std::u32string> Decode(std::string_view bytes, int codePage) {
  return Port() != nullptr ? Port()->decode(bytes, codePage) : std::nullopt;
}

int PeoplesCodePage(int lookupPage) {
  return Port() != nullptr ? Port()->peoplesCodePage(lookupPage) : 0;
}

std::optional<std::string> CommandLine() {
  return Port() != nullptr ? std::optional<std::string>(Port()->commandLine()) : std::nullopt;
}

std::optional<int> WriteToConsole(SystemHandle handle, std::string_view utf8) {
  if (Port() == nullptr) {
    return std::nullopt;  // a terminal takes the UTF-8 bytes as they are
  }
  std::optional<int> code = Port()->writeToConsole(handle, utf8);
  if (code) {
    CheckInterrupt();
  }
  return code;
}

std::string ListingPath(const std::string& dir) {
  return Port() != nullptr ? Port()->listingPath(dir) : dir;
}

std::optional<std::string> LongFilePath(const std::string& path) {
  return Port() != nullptr ? Port()->longFilePath(path) : std::nullopt;
}

}  // namespace morlent::platform
