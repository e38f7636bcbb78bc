// The one caller of the system (system.h, windows_port.h): every call the
// program makes to it goes through here, and what each call needs around
// it is done here once. A call a signal interrupted is made again, a
// bounded number of times, unless a keyboard interrupt came in; a call
// that can wait (opening, reading, writing, listing, closing) is followed
// by the interrupt check (CheckInterrupt), so that Ctrl-C ends a run that
// waited there; a call that judges a file (listing, looking, opening,
// reading, the result file's steps) stops the run when memory or
// descriptors ran out (StopIfOutOfResources), wherever its caller would
// stop. Calls that answer at once (asking what a file is, closing a
// listing) are not followed by the check; a write and a close report their
// failures to their callers as they are.
//
// Where the system has no Windows port, the text calls answer as POSIX
// does: names compared in ASCII case, no code page, no console.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/error_codes.h"
#include "platform/system.h"
#include "platform/windows_port.h"

namespace morlent::platform {

// ---- The run

void TakeOverHandlers();
bool InterruptArrived();
[[noreturn]] void ExitProcessNow(int status);

// ---- Files

int TakeStandardHandles(StandardHandles& handles);
FileKind KindOfFile(SystemHandle handle);
int WriteSome(SystemHandle handle, std::string_view text, std::size_t& written);
int CloseHandle(SystemHandle& handle, Direction direction);
// Out of resources stops.
int DescribeOpenFile(SystemHandle handle, OpenFileFacts& facts);
bool WritesAtEnd(SystemHandle handle);

// ---- The result file: out of resources stops

int OpenFolder(const std::string& dir, SystemHandle& folder);
// Also checked for an interrupt before: the open may block (a FIFO).
int OpenForWriting(SystemHandle folder, const std::string& dir, std::string_view name,
                   OpenedForWriting& opened);
int EmptyOpenFile(SystemHandle handle);
int DuplicateDescriptor(int descriptor, SystemHandle& copy);
// Answers at once; made only on the way to a stop.
int RemoveCreated(SystemHandle folder, std::string_view name, SystemHandle file);

// ---- Listing a folder and reading its files: quiet steps, out of
// resources stops

int OpenListing(const std::string& folder, std::string_view tableName, SystemHandle& listing,
                ListingEntry& first);
int NextListingEntry(SystemHandle listing, ListingEntry& entry);
void CloseListing(SystemHandle& listing);
int LookAtListed(const ListedFile& listed, EntryKind& kind, FileIdentity& identity);
int OpenListedFile(const ListedFile& listed, SystemHandle& handle, bool& regularFile);
int SizeIfRegularFile(SystemHandle handle, std::optional<long long>& size);
int ReadSome(SystemHandle handle, std::span<unsigned char> buffer, std::size_t& got);

// ---- Names and text (windows_port.h)

bool SameNameCharacter(char32_t a, char32_t b);
int CodePage();     // 0 without a port: the bytes as typed
int OemCodePage();  // 0 without a port
SystemPageShape ShapeOfPage(int codePage);
std::optional<std::string> Encode(std::string_view utf8, int codePage);
std::optional<std::u32string> Decode(std::string_view bytes, int codePage);
int PeoplesCodePage(int lookupPage);  // 0 without a port: UTF-8 as it is
std::optional<std::string> CommandLine();
// Checked for an interrupt after, as a write.
std::optional<int> WriteToConsole(SystemHandle handle, std::string_view utf8);
std::string ListingPath(const std::string& dir);
std::optional<std::string> LongFilePath(const std::string& path);

}  // namespace morlent::platform
