// The program's primitives on Windows for the run, its files and the
// listing of a folder.
#include "platform/system_win32.h"

#include <cstring>
#include <new>

namespace morlent {

namespace {

volatile LONG interruptPending = 0;
HANDLE mainThread = nullptr;
UINT savedErrorMode = 0;

// How long the run has, after Ctrl-C, to end itself at its next step before
// the handler ends it.
constexpr DWORD kInterruptGraceMs = 1000;

int LastErrorCode(Direction direction) {
  return ErrorCodeFor(static_cast<int>(GetLastError()), direction);
}

// A standard handle the process was started without is no handle: the
// failure then shows at the step that writes, as on a closed descriptor.
SystemHandle StandardHandle(DWORD which) {
  HANDLE handle = GetStdHandle(which);
  if (handle == INVALID_HANDLE_VALUE || handle == nullptr) {
    return kNoHandle;
  }
  SetLastError(NO_ERROR);
  if (TheWin32Calls().getFileType(handle) == FILE_TYPE_UNKNOWN && GetLastError() != NO_ERROR) {
    return kNoHandle;
  }
  return FromHandle(handle);
}

// The entries a DOS search with the archive mask never lists.
constexpr DWORD kNeverListed =
    FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;

void TakeEntry(const WIN32_FIND_DATAW& found, ListingEntry& entry) {
  entry.text = Utf8FromWide(found.cFileName);
  entry.name = entry.text;
  // A folder is no file to write to; a hidden or system file is, though
  // never listed.
  entry.kind = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? EntryKind::NotRegularFile
                                                                        : EntryKind::RegularFile;
  entry.hidden = (found.dwFileAttributes & kNeverListed) != 0;
}

// The standard information needs no volume information, which costs far
// more than the read itself on some systems.
bool StandardInfo(HANDLE handle, FILE_STANDARD_INFO& info) {
  return TheWin32Calls().getFileInformationByHandleEx(handle, FileStandardInfo, &info,
                                                      sizeof info) != FALSE;
}

// A call of ntdll's, by its name.
template <class Call>
Call NativeCall(const char* name) {
  FARPROC found = GetProcAddress(GetModuleHandleW(L"ntdll.dll"), name);
  return reinterpret_cast<Call>(reinterpret_cast<void*>(found));
}

// A listing: the system's search of the folder, and the folder itself, held
// without delete sharing, in which every listed file is opened.
struct FolderListing {
  HANDLE search;
  HANDLE folder;
};

FolderListing& ListingOf(SystemHandle listing) {
  return *reinterpret_cast<FolderListing*>(listing);  // NOLINT(performance-no-int-to-ptr)
}

}  // namespace

Win32Calls& TheWin32Calls() {
  static Win32Calls calls = {
      .createFile = CreateFileW,
      .readFile = ReadFile,
      .writeFile = WriteFile,
      .closeHandle = CloseHandle,
      .setEndOfFile = SetEndOfFile,
      .setFileInformationByHandle = SetFileInformationByHandle,
      .getFileInformationByHandle = GetFileInformationByHandle,
      .findNextFile = FindNextFileW,
      .findClose = FindClose,
      .nativeCreateFile = NativeCall<decltype(&::NtCreateFile)>("NtCreateFile"),
      .statusToError = NativeCall<decltype(&::RtlNtStatusToDosError)>("RtlNtStatusToDosError"),
      .getFileType = GetFileType,
      .getFileInformationByHandleEx = GetFileInformationByHandleEx,
      .getConsoleMode = GetConsoleMode,
      .writeConsole = WriteConsoleW,
      .findFirstFile = FindFirstFileExW,
      .multiByteToWideChar = MultiByteToWideChar,
      .getCodePageInfo = GetCPInfoExW,
  };
  return calls;
}

// Runs on a thread of its own: marks the interrupt, wakes the main thread
// from a call that blocks, and ends the run if it has not ended by then.
BOOL WINAPI OnConsoleControl(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) {
    return FALSE;
  }
  MarkInterrupt();
  Sleep(kInterruptGraceMs);
  ExitProcess(kInterruptStatus);
}

void MarkInterrupt() {
  InterlockedExchange(&interruptPending, 1);
  if (mainThread != nullptr) {
    CancelSynchronousIo(mainThread);
  }
}

std::optional<FileIdentity> IdentityOfHandle(HANDLE handle) {
  // The file ID of 128 bits where the system has it (FileIdInfo, Windows 8
  // and later; Windows 7 refuses it and the older call serves): it is also
  // the one Wine gives for a standard file it handed over.
  struct FileIdInformation {
    ULONGLONG volumeSerialNumber;
    BYTE fileId[16];
  } id{};
  if (TheWin32Calls().getFileInformationByHandleEx(handle, kFileIdInfo, &id, sizeof id)) {
    FileIdentity identity{.volume = id.volumeSerialNumber};
    std::memcpy(&identity.file, id.fileId, sizeof identity.file);
    std::memcpy(&identity.fileHigh, id.fileId + sizeof identity.file, sizeof identity.fileHigh);
    return identity;
  }
  BY_HANDLE_FILE_INFORMATION info{};
  if (!TheWin32Calls().getFileInformationByHandle(handle, &info)) {
    return std::nullopt;
  }
  return FileIdentity{
      .volume = info.dwVolumeSerialNumber,
      .file = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}

HANDLE OpenInFolder(HANDLE folder, std::wstring_view name, DWORD access, DWORD share,
                    DWORD disposition, bool fileOnly) {
  const Win32Calls& calls = TheWin32Calls();
  constexpr std::size_t kLongestName = 32767;  // what a counted name holds
  if (calls.nativeCreateFile == nullptr || calls.statusToError == nullptr) {
    SetLastError(ERROR_PROC_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  if (name.size() > kLongestName) {
    SetLastError(ERROR_FILENAME_EXCED_RANGE);
    return INVALID_HANDLE_VALUE;
  }
  auto bytes = static_cast<USHORT>(name.size() * sizeof(wchar_t));
  UNICODE_STRING text{
      .Length = bytes, .MaximumLength = bytes, .Buffer = const_cast<PWSTR>(name.data())};
  OBJECT_ATTRIBUTES attributes{};
  attributes.Length = sizeof attributes;
  attributes.RootDirectory = folder;
  attributes.ObjectName = &text;
  attributes.Attributes = OBJ_CASE_INSENSITIVE;
  IO_STATUS_BLOCK status{};
  HANDLE file = nullptr;
  // What CreateFileW asks besides: the right to wait on the file and to
  // read its attributes, and calls that complete before they return.
  NTSTATUS result = calls.nativeCreateFile(
      &file, access | SYNCHRONIZE | FILE_READ_ATTRIBUTES, &attributes, &status, nullptr,
      FILE_ATTRIBUTE_NORMAL, share, disposition == CREATE_NEW ? FILE_CREATE : FILE_OPEN,
      FILE_SYNCHRONOUS_IO_NONALERT | (fileOnly ? FILE_NON_DIRECTORY_FILE : 0), nullptr, 0);
  if (result < 0) {
    SetLastError(calls.statusToError(result));
    return INVALID_HANDLE_VALUE;
  }
  return file;
}

// ---- The run

// Windows keeps the DOS error codes below 256, the critical errors among
// them; the transfer's direction plays no part.
int ErrorCodeFor(int errnum, Direction /*direction*/) {
  constexpr int kFirstCritical = ERROR_WRITE_PROTECT;  // 19
  constexpr int kLastCritical = 31;                    // general failure
  if (errnum >= kFirstCritical && errnum <= kLastCritical) {
    return kWriteProtected + (errnum - kFirstCritical);
  }
  if (errnum == ERROR_DISK_FULL || errnum == ERROR_HANDLE_DISK_FULL) {
    return kDiskWriteError;
  }
  if (errnum == ERROR_OUTOFMEMORY) {
    return kOutOfMemory;
  }
  if (errnum == ERROR_NETWORK_UNREACHABLE || errnum == ERROR_HOST_UNREACHABLE) {
    return kBadNetworkPath;
  }
  if (errnum > 0 && errnum < 256) {
    return errnum;
  }
  return kGeneralFailure;
}

void TakeOverSystemHandlers() {
  // A drive that is not ready fails the call instead of asking the user.
  savedErrorMode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &mainThread, 0,
                  FALSE, DUPLICATE_SAME_ACCESS);
  SetConsoleCtrlHandler(OnConsoleControl, TRUE);
}

bool InterruptArrived() { return interruptPending != 0; }

void ExitProcessNow(int status) {
  // No Ctrl-C may change the status from here on; taking away a handler
  // that was never taken does nothing.
  SetConsoleCtrlHandler(OnConsoleControl, FALSE);
  SetErrorMode(savedErrorMode);
  ExitProcess(static_cast<UINT>(status));
}

// ---- Files

int TakeStandardHandles(StandardHandles& handles) {
  handles = {.output = StandardHandle(STD_OUTPUT_HANDLE),
             .error = StandardHandle(STD_ERROR_HANDLE)};
  return 0;  // no file the run opens can take a standard handle's place
}

FileKind KindOfFile(SystemHandle handle) {
  switch (TheWin32Calls().getFileType(AsHandle(handle))) {
    case FILE_TYPE_CHAR:
      return FileKind::CharacterDevice;
    case FILE_TYPE_DISK:
      return FileKind::DiskFile;
    default:
      return FileKind::Other;
  }
}

int WriteSome(SystemHandle handle, std::string_view text, std::size_t& written) {
  DWORD n = 0;
  if (!TheWin32Calls().writeFile(AsHandle(handle), text.data(), static_cast<DWORD>(text.size()), &n,
                                 nullptr)) {
    return LastErrorCode(Direction::Writing);
  }
  written = n;
  return 0;
}

std::optional<int> WriteToConsole(SystemHandle handle, std::string_view utf8) {
  // Only a console has a mode.
  DWORD mode = 0;
  if (!TheWin32Calls().getConsoleMode(AsHandle(handle), &mode)) {
    return std::nullopt;
  }
  std::wstring wide = WideFromUtf8(utf8);
  while (!wide.empty()) {
    DWORD n = 0;
    if (!TheWin32Calls().writeConsole(AsHandle(handle), wide.data(),
                                      static_cast<DWORD>(wide.size()), &n, nullptr)) {
      return LastErrorCode(Direction::Writing);
    }
    if (n == 0) {
      return kWriteFault;  // a console that takes nothing has failed
    }
    wide.erase(0, n);
  }
  return 0;
}

int CloseSystemHandle(SystemHandle& handle, Direction direction) {
  BOOL closed = TheWin32Calls().closeHandle(AsHandle(handle));
  handle = kNoHandle;
  return closed ? 0 : LastErrorCode(direction);
}

int DescribeOpenFile(SystemHandle handle, OpenFileFacts& facts) {
  facts = {};
  if (TheWin32Calls().getFileType(AsHandle(handle)) != FILE_TYPE_DISK) {
    return 0;  // a console, a pipe, a device
  }
  FILE_STANDARD_INFO info{};
  if (!StandardInfo(AsHandle(handle), info)) {
    return LastErrorCode(Direction::Writing);
  }
  facts.regularFile = info.Directory == FALSE;
  facts.size = facts.regularFile ? static_cast<long long>(info.EndOfFile.QuadPart) : 0;
  facts.links = info.NumberOfLinks;
  if (std::optional<FileIdentity> identity = IdentityOfHandle(AsHandle(handle))) {
    facts.identity = *identity;
  } else {
    return LastErrorCode(Direction::Writing);
  }
  return 0;
}

// What cmd's ">>" asked for is not told by the handle.
bool WritesAtEnd(SystemHandle /*handle*/) { return false; }

// ---- The result file

namespace {

// Holds the folder at path open, shared for reading and writing but not
// deleting, so that it cannot be renamed or removed while the run works
// in it; Windows records the sharing only of a handle with some access,
// so it is opened for listing. 0, or the code of the failure: a folder
// that is not there is a path not found, as for a file in it.
int HoldFolder(const std::wstring& path, Direction direction, HANDLE& held) {
  held = TheWin32Calls().createFile(path.c_str(), FILE_LIST_DIRECTORY | FILE_TRAVERSE | SYNCHRONIZE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (held == INVALID_HANDLE_VALUE) {
    return GetLastError() == ERROR_FILE_NOT_FOUND ? kPathNotFound : LastErrorCode(direction);
  }
  return 0;
}

}  // namespace

int OpenFolder(const std::string& dir, SystemHandle& folder) {
  // A device's "folder" (\\.\) is none: a device is opened by its path.
  if (dir.starts_with("\\\\.\\")) {
    folder = kNoHandle;
    return 0;
  }
  // Held while the result file is judged and written in it.
  HANDLE handle = nullptr;
  if (int code =
          HoldFolder(WidePath(dir.empty() ? std::string(".") : dir), Direction::Writing, handle);
      code != 0) {
    return code;
  }
  folder = FromHandle(handle);
  return 0;
}

int OpenForWriting(SystemHandle folder, const std::string& dir, std::string_view name,
                   OpenedForWriting& opened) {
  opened = {};
  std::wstring path = WidePath(dir + std::string(name));
  // In the folder held, by the name the system would open there, so that
  // a junction re-pointed since the folder was judged leads nowhere else; a
  // device, or a name that leads out of the folder, by its path.
  bool device = IsDevicePath(path);
  std::optional<std::wstring> inFolder;
  if (!device && folder != kNoHandle) {
    inFolder = NameAsOpenedIn(dir, name);
  }
  auto open = [&](DWORD access, DWORD disposition) {
    return inFolder ? OpenInFolder(AsHandle(folder), *inFolder, access, FILE_SHARE_READ,
                                   disposition, true)
                    : TheWin32Calls().createFile(path.c_str(), access, FILE_SHARE_READ, nullptr,
                                                 disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
  };
  // A new file with the right to remove it, should it be refused; an
  // existing one as it is, so that it keeps its attributes, as when DOS
  // empties it.
  for (int tries = 0; tries < 3; ++tries) {
    HANDLE file = open(GENERIC_WRITE, OPEN_EXISTING);
    if (file != INVALID_HANDLE_VALUE) {
      opened.handle = FromHandle(file);
      return 0;
    }
    if (device || GetLastError() != ERROR_FILE_NOT_FOUND) {
      return LastErrorCode(Direction::Writing);
    }
    file = open(GENERIC_WRITE | DELETE, CREATE_NEW);
    if (file != INVALID_HANDLE_VALUE) {
      opened = {.handle = FromHandle(file), .created = true};
      return 0;
    }
    if (GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS) {
      return LastErrorCode(Direction::Writing);
    }
  }
  return kFileNotFound;
}

int EmptyOpenFile(SystemHandle handle) {
  if (TheWin32Calls().getFileType(AsHandle(handle)) != FILE_TYPE_DISK) {
    return 0;
  }
  return TheWin32Calls().setEndOfFile(AsHandle(handle)) ? 0 : LastErrorCode(Direction::Writing);
}

// Windows names no descriptor by path: never asked.
int DuplicateDescriptor(int /*descriptor*/, SystemHandle& copy) {
  copy = kNoHandle;
  return kInvalidHandle;
}

int RemoveCreated(SystemHandle /*folder*/, std::string_view /*name*/, SystemHandle file) {
  // Through the handle that created it: whatever now bears its name.
  FILE_DISPOSITION_INFO remove{.DeleteFile = TRUE};
  return TheWin32Calls().setFileInformationByHandle(AsHandle(file), FileDispositionInfo, &remove,
                                                    sizeof remove)
             ? 0
             : LastErrorCode(Direction::Writing);
}

// ---- Listing a folder

int OpenListing(const std::string& folder, std::string_view tableName, SystemHandle& listing,
                ListingEntry& first) {
  // The folder is held first, so that it stays the folder the search lists
  // while the run lasts, and every listed file is opened in it.
  HANDLE held = nullptr;
  if (int code = HoldFolder(WidePath(folder), Direction::Reading, held); code != 0) {
    return code;
  }
  // The table's entries, in the file system's own order: the system picks
  // out TABLE.* (short names among them, which the table's rule then
  // filters out, as it does every entry), or every entry for a table name
  // with a wildcard.
  bool plain = tableName.find_first_of("*?<>\"") == std::string_view::npos;
  std::string pattern = folder + (plain ? std::string(tableName) + ".*" : std::string("*"));
  WIN32_FIND_DATAW found{};
  HANDLE search =
      TheWin32Calls().findFirstFile(WidePath(pattern).c_str(), FindExInfoBasic, &found,
                                    FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
  if (search == INVALID_HANDLE_VALUE) {
    int code = LastErrorCode(Direction::Reading);
    TheWin32Calls().closeHandle(held);
    return code;
  }
  auto* both = new (std::nothrow) FolderListing{search, held};
  if (both == nullptr) {
    TheWin32Calls().findClose(search);
    TheWin32Calls().closeHandle(held);
    return kOutOfMemory;
  }
  listing = reinterpret_cast<SystemHandle>(both);
  TakeEntry(found, first);
  return 0;
}

int NextListingEntry(SystemHandle listing, ListingEntry& entry) {
  WIN32_FIND_DATAW found{};
  if (!TheWin32Calls().findNextFile(ListingOf(listing).search, &found)) {
    // The end of the listing, ERROR_NO_MORE_FILES, is the DOS code itself.
    return LastErrorCode(Direction::Reading);
  }
  TakeEntry(found, entry);
  return 0;
}

void CloseListing(SystemHandle& listing) {
  if (listing != kNoHandle) {
    FolderListing* both = &ListingOf(listing);
    TheWin32Calls().findClose(both->search);
    TheWin32Calls().closeHandle(both->folder);
    delete both;
    listing = kNoHandle;
  }
}

namespace {

// Opens a listed file (or with an empty name the listed folder itself) in
// the folder its listing holds; where no listing is held, by the exact name
// listed in the \\?\ form.
HANDLE OpenListed(const ListedFile& listed, DWORD access, bool fileOnly) {
  constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
  if (listed.listing == kNoHandle) {
    return TheWin32Calls().createFile(
        ExactWidePath(listed.dir, listed.name).c_str(), access, kShareAll, nullptr, OPEN_EXISTING,
        fileOnly ? FILE_ATTRIBUTE_NORMAL : FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  }
  return OpenInFolder(ListingOf(listed.listing).folder, WideFromUtf8(listed.name), access,
                      kShareAll, OPEN_EXISTING, fileOnly);
}

}  // namespace

// Directories are never listed; whatever else a name leads to shows when
// the file is opened, and its kind is the listing's.
int LookAtListed(const ListedFile& listed, EntryKind& kind, FileIdentity& identity) {
  kind = listed.kind;
  // The folder held is known by its handle.
  if (listed.name.empty() && listed.listing != kNoHandle) {
    std::optional<FileIdentity> known = IdentityOfHandle(ListingOf(listed.listing).folder);
    if (!known) {
      return LastErrorCode(Direction::Reading);
    }
    identity = *known;
    return 0;
  }
  // Opened asking for no access, so that a file another program holds
  // without sharing is still told.
  HANDLE file = OpenListed(listed, 0, false);
  if (file == INVALID_HANDLE_VALUE) {
    return LastErrorCode(Direction::Reading);
  }
  std::optional<FileIdentity> known = IdentityOfHandle(file);
  int code = known ? 0 : LastErrorCode(Direction::Reading);
  TheWin32Calls().closeHandle(file);
  if (known) {
    identity = *known;
  }
  return code;
}

int OpenListedFile(const ListedFile& listed, SystemHandle& handle, bool& regularFile) {
  handle = kNoHandle;
  regularFile = listed.kind != EntryKind::NotRegularFile;
  if (!regularFile) {
    return 0;  // never so here: every entry is listed as a file
  }
  HANDLE file = OpenListed(listed, GENERIC_READ, true);
  if (file == INVALID_HANDLE_VALUE) {
    return LastErrorCode(Direction::Reading);
  }
  handle = FromHandle(file);
  return 0;
}

int SizeIfRegularFile(SystemHandle handle, std::optional<long long>& size) {
  size.reset();
  if (TheWin32Calls().getFileType(AsHandle(handle)) != FILE_TYPE_DISK) {
    return 0;
  }
  FILE_STANDARD_INFO info{};
  if (!StandardInfo(AsHandle(handle), info)) {
    return LastErrorCode(Direction::Reading);
  }
  if (!info.Directory) {
    size = static_cast<long long>(info.EndOfFile.QuadPart);
  }
  return 0;
}

int ReadSome(SystemHandle handle, std::span<unsigned char> buffer, std::size_t& got) {
  DWORD n = 0;
  if (!TheWin32Calls().readFile(AsHandle(handle), buffer.data(), static_cast<DWORD>(buffer.size()),
                                &n, nullptr)) {
    return LastErrorCode(Direction::Reading);
  }
  got = n;
  return 0;
}

const System kHostSystem = {
    .takeOverHandlers = TakeOverSystemHandlers,
    .interruptArrived = InterruptArrived,
    .exitProcessNow = ExitProcessNow,
    .takeStandardHandles = TakeStandardHandles,
    .kindOfFile = KindOfFile,
    .writeSome = WriteSome,
    .closeHandle = CloseSystemHandle,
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

}  // namespace morlent
