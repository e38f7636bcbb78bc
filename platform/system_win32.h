// What the Windows files of the program share beyond system.h: the
// conversions between the run's UTF-8 text and the wide calls, and the
// paths those calls take. Only those files and their tests include it.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <winternl.h>

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/system.h"
#include "platform/windows_port.h"

namespace morlent {

// The run's text and the wide calls' text, in WTF-8 (UTF-8 that also holds
// a surrogate without its partner), so that any name Windows can hold
// reaches the system unchanged.
std::wstring WideFromUtf8(std::string_view text);
std::string Utf8FromWide(std::wstring_view text);

// A system path as the wide calls take it, at any length: one of 260
// characters or more is made absolute and given the \\?\ prefix.
std::wstring WidePath(std::string_view path);

// A HANDLE is kept as an integer so that the records above need no system
// header; turning it back costs nothing worth keeping a pointer for.
inline HANDLE AsHandle(SystemHandle handle) {
  return reinterpret_cast<HANDLE>(handle);  // NOLINT(performance-no-int-to-ptr)
}
inline SystemHandle FromHandle(HANDLE handle) {
  return handle == nullptr ? kNoHandle : reinterpret_cast<SystemHandle>(handle);
}

// The folder dir (the current directory when empty) as one absolute path in
// the \\?\ form, ending with "\\", so that the folder that is listed is the
// one whose files are opened: a \\?\ path as typed ("/" turned into "\\"), a
// \\.\ path normalised, any other made absolute by the system. Empty when
// the system cannot make it absolute.
std::wstring AbsoluteFolder(std::string_view dir);

// The name in the folder dir exactly as listed, at any length: the folder
// as AbsoluteFolder gives it and the name appended whole; the \\?\ prefix
// keeps Windows from dropping the name's trailing dots and blanks.
std::wstring ExactWidePath(std::string_view dir, std::string_view name);

// The last part of the path dir + name as the system opens it: trailing
// dots and blanks dropped as Windows drops them, a \\?\ path taken as
// typed. None where that part would not lie in dir itself (a name of "."
// or "..").
std::optional<std::wstring> NameAsOpenedIn(std::string_view dir, std::string_view name);

// FileIdInfo, the information class of a file ID of 128 bits, by number:
// the headers name it only for a build aimed at Windows 8 and later.
inline constexpr auto kFileIdInfo = static_cast<FILE_INFO_BY_HANDLE_CLASS>(18);

// The identity of an open file or folder; none when the system cannot tell.
std::optional<FileIdentity> IdentityOfHandle(HANDLE handle);

// Opens, or with CREATE_NEW makes, name in the folder the handle folder
// holds, with the system's native open and that handle as its root: no
// path is resolved again, so the file is one of that folder's whatever its
// path names by now. The name is taken exactly (trailing dots and blanks
// kept), compared without regard to case; access, sharing and the
// disposition (OPEN_EXISTING or CREATE_NEW) as CreateFileW takes them; a
// folder too unless fileOnly. INVALID_HANDLE_VALUE, with the Win32 error
// set, on failure.
HANDLE OpenInFolder(HANDLE folder, std::wstring_view name, DWORD access, DWORD share,
                    DWORD disposition, bool fileOnly);

// Every call on the run's files and the listing, and the calls whose
// answers the system gives a test rarely or never (a console that takes
// part of a write, a standard handle of no known type, a file link that
// leads to a folder, a file its access list keeps from being read, a
// search of a whole folder, a conversion that refuses a flag as Windows
// does for UTF-8, a reserved flag refused): the system files make every
// one of them through this table, so that a test can put a call of its
// own in, a failure at any call of a run under the real system.
// The run never changes it. The native open and its error mapping are
// ntdll's, which every process has loaded: found there by name, so that
// the program imports nothing beyond kernel32 and msvcrt.
struct Win32Calls {
  decltype(&::CreateFileW) createFile;
  decltype(&::ReadFile) readFile;
  decltype(&::WriteFile) writeFile;
  decltype(&::CloseHandle) closeHandle;
  decltype(&::SetEndOfFile) setEndOfFile;
  decltype(&::SetFileInformationByHandle) setFileInformationByHandle;
  decltype(&::GetFileInformationByHandle) getFileInformationByHandle;
  decltype(&::FindNextFileW) findNextFile;
  decltype(&::FindClose) findClose;
  decltype(&::NtCreateFile) nativeCreateFile;
  decltype(&::RtlNtStatusToDosError) statusToError;
  decltype(&::GetFileType) getFileType;
  decltype(&::GetFileInformationByHandleEx) getFileInformationByHandleEx;
  decltype(&::GetConsoleMode) getConsoleMode;
  decltype(&::WriteConsoleW) writeConsole;
  decltype(&::FindFirstFileExW) findFirstFile;
  decltype(&::MultiByteToWideChar) multiByteToWideChar;
  decltype(&::GetCPInfoExW) getCodePageInfo;
};
Win32Calls& TheWin32Calls();

// The console's control handler, which the run takes over at start-up.
BOOL WINAPI OnConsoleControl(DWORD event);

// What Ctrl-C does first, on the handler's own thread: marks the interrupt
// for the run's next step and wakes the thread that took over the handlers
// from a call that blocks.
void MarkInterrupt();

// Whether a path names a device (\\.\COM1, and what CON or AUX become once
// made absolute), which no look may open.
bool IsDevicePath(const std::wstring& path);

// The system's primitives, defined in system_win32.cc and
// system_win32_text.cc and gathered into kHostSystem and kHostWindowsPort
// there; each is the System or WindowsPort member of its name (system.h,
// windows_port.h).
bool SameNameCharacter(char32_t a, char32_t b);
int SystemCodePage();
int SystemOemCodePage();
SystemPageShape ShapeOfSystemPage(int codePage);
std::optional<std::string> SystemEncode(std::string_view utf8, int codePage);
std::optional<std::u32string> SystemDecode(std::string_view bytes, int codePage);
int PeoplesCodePage(int lookupPage);
std::string SystemCommandLine();
void TakeOverSystemHandlers();
bool InterruptArrived();
[[noreturn]] void ExitProcessNow(int status);
int TakeStandardHandles(StandardHandles& handles);
FileKind KindOfFile(SystemHandle handle);
int WriteSome(SystemHandle handle, std::string_view text, std::size_t& written);
std::optional<int> WriteToConsole(SystemHandle handle, std::string_view utf8);
int CloseSystemHandle(SystemHandle& handle, Direction direction);
int DescribeOpenFile(SystemHandle handle, OpenFileFacts& facts);
int OpenFolder(const std::string& dir, SystemHandle& folder);
int OpenForWriting(SystemHandle folder, const std::string& dir, std::string_view name,
                   OpenedForWriting& opened);
int EmptyOpenFile(SystemHandle handle);
int RemoveCreated(SystemHandle folder, std::string_view name, SystemHandle file);
std::string ListingPath(const std::string& dir);
std::optional<std::string> LongFilePath(const std::string& path);
int OpenListing(const std::string& folder, std::string_view tableName, SystemHandle& listing,
                ListingEntry& first);
int NextListingEntry(SystemHandle listing, ListingEntry& entry);
void CloseListing(SystemHandle& listing);
int LookAtListed(const ListedFile& listed, EntryKind& kind, FileIdentity& identity);
int OpenListedFile(const ListedFile& listed, SystemHandle& handle, bool& regularFile);
int SizeIfRegularFile(SystemHandle handle, std::optional<long long>& size);
int ReadSome(SystemHandle handle, std::span<unsigned char> buffer, std::size_t& got);

}  // namespace morlent
