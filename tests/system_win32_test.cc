#include "platform/system_win32.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/code_page.h"

namespace morlent {
namespace {

TEST(SameNameCharacter, AsTheFileSystemFoldsNames) {
  struct Case {
    const char* fault;  // what a wrong answer would show
    char32_t a, b;
    bool same;
  } cases[] = {
      {"ASCII letter case kept", U'a', U'A', true},
      {"a letter's case kept beyond ASCII", U'\u00e9', U'\u00c9', true},
      {"two letters taken for one", U'\u00e9', U'\u00e8', false},
      {"a character beyond the first plane taken for its low bits", U'\U0001D400', U'\uD400',
       false},
      {"the same the other way", U'\uD400', U'\U0001D400', false},
      {"a character beyond the first plane not itself", U'\U0001D400', U'\U0001D400', true},
      {"a byte kept apart taken for the letter", kKeptByteBase + 0xE9, U'\u00e9', false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SameNameCharacter(c.a, c.b), c.same) << c.fault;
  }
}

TEST(ShapeOfSystemPage, TheLeadBytesOfAPageTheProgramDoesNotCarry) {
  // Johab (1361): characters of up to two bytes, led by 84-D3, D8-DE and
  // E0-F9; no byte outside those ranges leads one, 0 least of all.
  SystemPageShape shape = ShapeOfSystemPage(1361);
  EXPECT_EQ(shape.maxBytes, 2);
  std::string leads;
  for (int byte = 0; byte < 256; ++byte) {
    if (shape.leadBytes[static_cast<std::size_t>(byte)] != 0) {
      leads += static_cast<char>(byte);
    }
  }
  std::string want;
  for (auto [first, last] : {std::pair{0x84, 0xD3}, std::pair{0xD8, 0xDE}, std::pair{0xE0, 0xF9}}) {
    for (int byte = first; byte <= last; ++byte) {
      want += static_cast<char>(byte);
    }
  }
  EXPECT_EQ(leads, want);
}

TEST(WidePath, LongPathsTakeThePrefix) {
  std::string deep = "C:\\" + std::string(300, 'd') + "\\CUST.XG1";
  std::wstring wide = WidePath(deep);
  EXPECT_TRUE(wide.starts_with(L"\\\\?\\C:\\ddd")) << Utf8FromWide(wide);
  EXPECT_EQ(WidePath("CUST.XG1"), L"CUST.XG1");  // a short one is left as it is
  // The calls take 259 characters and the end: one more takes the prefix.
  std::string longest = "C:\\" + std::string(256, 'd');
  EXPECT_EQ(WidePath(longest), WideFromUtf8(longest));
  EXPECT_TRUE(WidePath(longest + "d").starts_with(L"\\\\?\\C:\\")) << longest.size();
  // A long path in the device namespace keeps its form, no prefix added.
  std::wstring device = WidePath("\\\\.\\" + std::string(300, 'd'));
  EXPECT_TRUE(device.starts_with(L"\\\\.\\ddd")) << Utf8FromWide(device);
  EXPECT_EQ(WidePath("\xc3\xa9.XG1"), L"\u00e9.XG1");
}

TEST(ExactWidePath, NameKeptWhole) {
  // Trailing dots and blanks stay, the folder is made absolute.
  std::wstring exact = ExactWidePath("C:\\DATA\\", "CUST.XG.");
  EXPECT_EQ(exact, L"\\\\?\\C:\\DATA\\CUST.XG.") << Utf8FromWide(exact);
  EXPECT_TRUE(ExactWidePath("", "A ").ends_with(L"\\A ")) << Utf8FromWide(ExactWidePath("", "A "));
}

// The name the result file is opened by in its folder: the path's last
// part as Windows reads it, or none where that part is not in the folder.
TEST(NameAsOpenedIn, ThePathsLastPartAsWindowsReadsIt) {
  struct Case {
    const char* dir;
    const char* name;
    std::optional<std::wstring> opened;
  } cases[] = {
      {"", "r.txt", L"r.txt"},
      {"out\\", "r.txt. .", L"r.txt"},            // trailing dots and blanks dropped
      {"\\\\?\\C:\\out\\", "r.txt.", L"r.txt."},  // a \\?\ path as typed
      {"out\\", "", std::nullopt},                // the folder itself
      {"out\\", "..", std::nullopt},              // its parent
      {"\\\\?\\C:\\out\\", "..", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NameAsOpenedIn(c.dir, c.name), c.opened) << c.dir << c.name;
  }
}

TEST(AbsoluteFolder, OneFolderListedAndOpened) {
  struct Case {
    const char* typed;
    const wchar_t* folder;
  } cases[] = {
      {"\\\\?\\C:\\t\\v1.\\", L"\\\\?\\C:\\t\\v1.\\"},  // as typed: v1. is not v1
      {"\\\\?\\C:/t/v1.", L"\\\\?\\C:\\t\\v1.\\"},      // but "/" is a separator
      {"\\\\.\\C:\\t\\td.\\", L"\\\\?\\C:\\t\\td\\"},   // normalised like any path
      {"C:\\t\\v1.\\", L"\\\\?\\C:\\t\\v1\\"},
      {"\\\\server\\share\\d\\", L"\\\\?\\UNC\\server\\share\\d\\"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AbsoluteFolder(c.typed), c.folder) << c.typed;
  }
}

TEST(Utf8FromWide, EveryNameComesBackUnchanged) {
  // A surrogate without its partner is a character of a name all the same.
  for (std::wstring name : {std::wstring(L"r\xD800.txt"), std::wstring(L"\xDC00"),
                            std::wstring(L"\U0001F600\u00e9"), std::wstring(L"\xDBFF\xDBFF")}) {
    EXPECT_EQ(WideFromUtf8(Utf8FromWide(name)), name);
  }
  EXPECT_EQ(Utf8FromWide(L"\xD800"), "\xed\xa0\x80");
  EXPECT_EQ(Utf8FromWide(L"\U0001F600"), "\xf0\x9f\x98\x80");
  EXPECT_EQ(Utf8FromWide(L"\xD800\xDC00"), "\xf0\x90\x80\x80");  // the first pair: U+10000
  EXPECT_EQ(Utf8FromWide(L"\xDBFF\xDFFF"), "\xf4\x8f\xbf\xbf");  // the last pair: U+10FFFF
  // The wide text of the first character that needs a pair, and of the
  // last that does not.
  EXPECT_EQ(WideFromUtf8("\xf0\x90\x80\x80"), std::wstring(L"\xD800\xDC00"));
  EXPECT_EQ(WideFromUtf8("\xef\xbf\xbf"), std::wstring(L"\xFFFF"));
}

// The calls of the Win32 table a test puts in: plain functions, so what
// each does is set here.
HANDLE const kConsole = reinterpret_cast<HANDLE>(0x4C4);  // NOLINT(performance-no-int-to-ptr)
std::wstring consoleShows;
DWORD consoleTakesAtMost = 0;
DWORD consoleFailsWith = NO_ERROR;
DWORD fileTypeError = NO_ERROR;
DWORD fileTypeGiven = FILE_TYPE_UNKNOWN;
int createFailsAtCall = 0;  // 0: never
int createCalls = 0;

BOOL WINAPI FakeConsoleMode(HANDLE handle, LPDWORD mode) {
  if (handle != kConsole) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  *mode = ENABLE_PROCESSED_OUTPUT;
  return TRUE;
}

BOOL WINAPI FakeConsoleWrite(HANDLE /*handle*/, const void* text, DWORD count, LPDWORD written,
                             LPVOID /*reserved*/) {
  if (consoleFailsWith != NO_ERROR) {
    SetLastError(consoleFailsWith);
    return FALSE;
  }
  DWORD n = std::min(count, consoleTakesAtMost);
  consoleShows.append(static_cast<const wchar_t*>(text), n);
  *written = n;
  return TRUE;
}

DWORD WINAPI FakeFileType(HANDLE /*handle*/) {
  SetLastError(fileTypeError);
  return fileTypeGiven;
}

// The standard information of a file a link to a folder leads to.
BOOL WINAPI StandardInfoOfAFolder(HANDLE handle, FILE_INFO_BY_HANDLE_CLASS kind, LPVOID info,
                                  DWORD size) {
  BOOL got = GetFileInformationByHandleEx(handle, kind, info, size);
  if (got && kind == FileStandardInfo) {
    static_cast<FILE_STANDARD_INFO*>(info)->Directory = TRUE;
  }
  return got;
}

// The file ID of 128 bits a volume such as ReFS gives, whose low half
// alone need not tell two files apart.
constexpr std::uint64_t kVolume = 0x1122334455667788;
BOOL WINAPI FileIdOf128Bits(HANDLE handle, FILE_INFO_BY_HANDLE_CLASS kind, LPVOID info,
                            DWORD size) {
  if (kind != kFileIdInfo) {
    return GetFileInformationByHandleEx(handle, kind, info, size);
  }
  if (size < 24) {
    SetLastError(ERROR_BAD_LENGTH);
    return FALSE;
  }
  auto* bytes = static_cast<unsigned char*>(info);
  std::memcpy(bytes, &kVolume, sizeof kVolume);
  for (int i = 0; i < 16; ++i) {
    bytes[8 + i] = static_cast<unsigned char>(i + 1);
  }
  return TRUE;
}

// An access list that lets the user see a file but not read it.
decltype(&::NtCreateFile) savedNativeCreate = nullptr;

// Another program that removes the name each time it is opened and makes
// it again each time it is created, for ever.
int nativeCalls = 0;
NTSTATUS NTAPI NameTakenEveryTime(PHANDLE /*file*/, ACCESS_MASK /*access*/,
                                  POBJECT_ATTRIBUTES /*attributes*/, PIO_STATUS_BLOCK /*status*/,
                                  PLARGE_INTEGER /*size*/, ULONG /*kind*/, ULONG /*share*/,
                                  ULONG disposition, ULONG /*options*/, PVOID /*extra*/,
                                  ULONG /*extraSize*/) {
  ++nativeCalls;
  constexpr auto kNotFound = static_cast<NTSTATUS>(0xC0000034);   // STATUS_OBJECT_NAME_NOT_FOUND
  constexpr auto kCollision = static_cast<NTSTATUS>(0xC0000035);  // STATUS_OBJECT_NAME_COLLISION
  return disposition == FILE_CREATE ? kCollision : kNotFound;
}

HANDLE WINAPI CreateWithoutReading(LPCWSTR path, DWORD access, DWORD share,
                                   LPSECURITY_ATTRIBUTES security, DWORD disposition, DWORD flags,
                                   HANDLE from) {
  if ((access & (GENERIC_READ | FILE_READ_DATA)) != 0) {
    SetLastError(ERROR_ACCESS_DENIED);
    return INVALID_HANDLE_VALUE;
  }
  return CreateFileW(path, access, share, security, disposition, flags, from);
}

HANDLE WINAPI CreateFailingOnce(LPCWSTR path, DWORD access, DWORD share,
                                LPSECURITY_ATTRIBUTES security, DWORD disposition, DWORD flags,
                                HANDLE from) {
  if (++createCalls == createFailsAtCall) {
    SetLastError(ERROR_SHARING_VIOLATION);
    return INVALID_HANDLE_VALUE;
  }
  return CreateFileW(path, access, share, security, disposition, flags, from);
}

// A folder where the user may open files but make none.
HANDLE WINAPI CreateDeniedForNewFiles(LPCWSTR path, DWORD access, DWORD share,
                                      LPSECURITY_ATTRIBUTES security, DWORD disposition,
                                      DWORD flags, HANDLE from) {
  if (disposition == CREATE_NEW) {
    SetLastError(ERROR_ACCESS_DENIED);
    return INVALID_HANDLE_VALUE;
  }
  return CreateFileW(path, access, share, security, disposition, flags, from);
}

// The same access list, met by the native open of a listed file.
NTSTATUS NTAPI NativeWithoutReading(PHANDLE file, ACCESS_MASK access, POBJECT_ATTRIBUTES attributes,
                                    PIO_STATUS_BLOCK status, PLARGE_INTEGER size, ULONG kind,
                                    ULONG share, ULONG disposition, ULONG options, PVOID extra,
                                    ULONG extraSize) {
  constexpr NTSTATUS kAccessDeniedStatus = static_cast<NTSTATUS>(0xC0000022);
  if ((access & (GENERIC_READ | FILE_READ_DATA)) != 0) {
    return kAccessDeniedStatus;
  }
  return savedNativeCreate(file, access, attributes, status, size, kind, share, disposition,
                           options, extra, extraSize);
}

// A conversion as Windows makes it: UTF-8 takes no flag but
// MB_ERR_INVALID_CHARS (Wine takes any).
int WINAPI ConvertAsWindowsDoes(UINT page, DWORD flags, LPCCH bytes, int length, LPWSTR wide,
                                int size) {
  if (page == CP_UTF8 && (flags & ~DWORD{MB_ERR_INVALID_CHARS}) != 0) {
    SetLastError(ERROR_INVALID_FLAGS);
    return 0;
  }
  return MultiByteToWideChar(page, flags, bytes, length, wide, size);
}

// The page's information as its documentation has the call: its reserved
// flags 0 (Wine takes any).
BOOL WINAPI CodePageInfoWithNoFlags(UINT page, DWORD flags, LPCPINFOEXW info) {
  if (flags != 0) {
    SetLastError(ERROR_INVALID_FLAGS);
    return FALSE;
  }
  return GetCPInfoExW(page, flags, info);
}

// Each test puts the system's own calls back after it.
class Win32CallsTest : public ::testing::Test {
 protected:
  void TearDown() override { TheWin32Calls() = saved_; }

  // A file of five bytes in the temporary folder, removed after the test.
  std::string TemporaryFile() {
    wchar_t folder[MAX_PATH + 1] = {};
    wchar_t name[MAX_PATH + 1] = {};
    if (GetTempPathW(MAX_PATH + 1, folder) == 0 || GetTempFileNameW(folder, L"mor", 0, name) == 0) {
      return {};
    }
    file_ = name;
    HANDLE file = CreateFileW(name, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    WriteFile(file, "abcde", 5, &written, nullptr);
    CloseHandle(file);
    return Utf8FromWide(name);
  }
  ~Win32CallsTest() override {
    if (!file_.empty()) {
      DeleteFileW(file_.c_str());
    }
  }

 private:
  Win32Calls saved_ = TheWin32Calls();
  std::wstring file_;
};

TEST_F(Win32CallsTest, ConsoleTakesTheTextWhole) {
  TheWin32Calls().getConsoleMode = FakeConsoleMode;
  TheWin32Calls().writeConsole = FakeConsoleWrite;
  std::string text =
      "K\xc3\xa4se, Br\xc3\xb6tchen \xe6\x97\xa5\xe6\x9c\xac \xf0\x9f\x98\x80 und mehr";
  struct Case {
    const char* fault;  // what a wrong answer would show
    DWORD takesAtMost;
    DWORD failsWith;
    SystemHandle handle;
    std::optional<int> want;
    std::wstring shows;
  } cases[] = {
      {"text lost when the console takes it all", 1000, NO_ERROR, FromHandle(kConsole), 0,
       WideFromUtf8(text)},
      {"the rest lost or out of order when the console takes part", 3, NO_ERROR,
       FromHandle(kConsole), 0, WideFromUtf8(text)},
      {"the rest lost when the console takes a character a time", 1, NO_ERROR, FromHandle(kConsole),
       0, WideFromUtf8(text)},
      {"a failed write taken for done", 1000, ERROR_BROKEN_PIPE, FromHandle(kConsole),
       ErrorCodeFor(ERROR_BROKEN_PIPE, Direction::Writing), L""},
      {"a file written as a console", 1000, NO_ERROR, FromHandle(kConsole) + 4, std::nullopt, L""},
      {"a console that takes nothing taken for done", 0, NO_ERROR, FromHandle(kConsole),
       kWriteFault, L""},
  };
  for (const Case& c : cases) {
    consoleShows.clear();
    consoleTakesAtMost = c.takesAtMost;
    consoleFailsWith = c.failsWith;
    EXPECT_EQ(WriteToConsole(c.handle, text), c.want) << c.fault;
    EXPECT_EQ(consoleShows, c.shows) << c.fault;
  }
}

TEST_F(Win32CallsTest, StandardHandleOfATypeTheSystemCannotTell) {
  HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  if (output == nullptr || output == INVALID_HANDLE_VALUE) {
    GTEST_SKIP() << "the test was started without standard output";
  }
  TheWin32Calls().getFileType = FakeFileType;
  struct Case {
    DWORD type;
    DWORD error;
    SystemHandle want;
  } cases[] = {
      {FILE_TYPE_DISK, NO_ERROR, FromHandle(output)},
      {FILE_TYPE_UNKNOWN, NO_ERROR, FromHandle(output)},  // valid, of no type it names
      {FILE_TYPE_UNKNOWN, ERROR_INVALID_HANDLE, kNoHandle},
  };
  for (const Case& c : cases) {
    fileTypeGiven = c.type;
    fileTypeError = c.error;
    StandardHandles handles;
    EXPECT_EQ(TakeStandardHandles(handles), 0);
    EXPECT_EQ(handles.output, c.want) << c.type << " " << c.error;
  }
}

TEST_F(Win32CallsTest, AnOpenFileDescribedByWhatItIs) {
  std::string path = TemporaryFile();
  ASSERT_FALSE(path.empty());
  struct Case {
    const char* what;
    decltype(&::GetFileInformationByHandleEx) info;
    bool regularFile;
  } cases[] = {
      {"a file", GetFileInformationByHandleEx, true},
      {"a file link that leads to a folder", StandardInfoOfAFolder, false},
  };
  for (const Case& c : cases) {
    TheWin32Calls().getFileInformationByHandleEx = c.info;
    HANDLE file = CreateFileW(WideFromUtf8(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    OpenFileFacts facts;
    EXPECT_EQ(DescribeOpenFile(FromHandle(file), facts), 0) << c.what;
    CloseHandle(file);
    EXPECT_EQ(facts.regularFile, c.regularFile) << c.what;
    EXPECT_EQ(facts.size, c.regularFile ? 5 : 0) << c.what;
    EXPECT_NE(facts.identity.volume, 0U) << c.what;
    EXPECT_FALSE(facts.mount.has_value()) << c.what << ": Windows tells no mount";
  }
}

// The table's files are told by an open that asks for no access: a file
// its access list keeps the user from reading is still known for what it
// is, in the folder listed or by its path.
TEST_F(Win32CallsTest, AListedFileIsToldWithoutReadingIt) {
  std::string path = TemporaryFile();
  ASSERT_FALSE(path.empty());
  std::size_t name = path.find_last_of('\\') + 1;
  std::string dir = path.substr(0, name);
  SystemHandle listing = kNoHandle;
  ListingEntry first;
  ASSERT_EQ(
      OpenListing(ListingPath(dir), path.substr(name, path.rfind('.') - name), listing, first), 0);
  TheWin32Calls().createFile = CreateWithoutReading;
  savedNativeCreate = TheWin32Calls().nativeCreateFile;
  TheWin32Calls().nativeCreateFile = NativeWithoutReading;
  for (SystemHandle held : {listing, kNoHandle}) {
    ListedFile listed{.listing = held,
                      .dir = dir,
                      .name = std::string_view(path).substr(name),
                      .kind = EntryKind::Unknown};
    FileIdentity identity;
    EntryKind kind = EntryKind::NotRegularFile;
    EXPECT_EQ(LookAtListed(listed, kind, identity), 0) << (held == kNoHandle ? "by path" : "held");
    EXPECT_NE(identity.file, 0U);
    SystemHandle opened = kNoHandle;
    bool regular = false;
    listed.kind = EntryKind::RegularFile;
    EXPECT_EQ(OpenListedFile(listed, opened, regular), kAccessDenied);
  }
  CloseListing(listing);
}

// A listed file is opened in the folder its listing holds, whatever the
// folder's path names by then; so is the folder's own identity told.
TEST_F(Win32CallsTest, AListedFileIsOpenedInTheFolderListed) {
  std::string path = TemporaryFile();
  ASSERT_FALSE(path.empty());
  std::string dir = path.substr(0, path.find_last_of('\\') + 1);
  std::string listed = dir + "listed.mor\\";
  std::string other = dir + "other.mor\\";
  ASSERT_TRUE(CreateDirectoryW(WideFromUtf8(listed).c_str(), nullptr));
  ASSERT_TRUE(CreateDirectoryW(WideFromUtf8(other).c_str(), nullptr));
  for (const std::string& folder : {listed, other}) {
    HANDLE file = CreateFileW(WideFromUtf8(folder + "T.XG1").c_str(), GENERIC_WRITE, 0, nullptr,
                              CREATE_NEW, 0, nullptr);
    DWORD written = 0;
    WriteFile(file, folder.data(), static_cast<DWORD>(folder.size()), &written, nullptr);
    CloseHandle(file);
  }
  SystemHandle listing = kNoHandle;
  ListingEntry first;
  ASSERT_EQ(OpenListing(ListingPath(listed), "T", listing, first), 0);
  EXPECT_EQ(first.name, "T.XG1");
  HANDLE held = CreateFileW(WideFromUtf8(listed).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE,
                            nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  std::optional<FileIdentity> folderId = IdentityOfHandle(held);
  CloseHandle(held);
  // The folder held cannot be renamed meanwhile: its sharing leaves out
  // deleting.
  auto bare = [](const std::string& folder) {
    return WideFromUtf8(folder.substr(0, folder.size() - 1));
  };
  std::string moved = dir + "moved.mor\\";
  EXPECT_FALSE(MoveFileW(bare(listed).c_str(), bare(moved).c_str()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
  // Where the folder's path names another folder by now, as a re-pointed
  // junction on the way makes it, the file is still the one listed.
  ListedFile entry{
      .listing = listing, .dir = other, .name = "T.XG1", .kind = EntryKind::RegularFile};
  SystemHandle opened = kNoHandle;
  bool regular = false;
  ASSERT_EQ(OpenListedFile(entry, opened, regular), 0);
  char text[MAX_PATH] = {};
  DWORD got = 0;
  ReadFile(AsHandle(opened), text, sizeof text, &got, nullptr);
  CloseHandle(AsHandle(opened));
  EXPECT_EQ(std::string(text, got), listed) << "opened where the path leads, not where listed";
  FileIdentity identity;
  EntryKind kind = EntryKind::Unknown;
  ASSERT_EQ(
      LookAtListed(
          ListedFile{.listing = listing, .dir = other, .name = "", .kind = EntryKind::Unknown},
          kind, identity),
      0);
  ASSERT_TRUE(folderId.has_value());
  EXPECT_TRUE(identity.volume == folderId->volume && identity.file == folderId->file);
  CloseListing(listing);
  for (const std::string& folder : {listed, other, moved}) {
    DeleteFileW(WideFromUtf8(folder + "T.XG1").c_str());
    RemoveDirectoryW(WideFromUtf8(folder).c_str());
  }
}

TEST_F(Win32CallsTest, IdentityIsTheWholeFileId) {
  std::string path = TemporaryFile();
  ASSERT_FALSE(path.empty());
  HANDLE file = CreateFileW(WideFromUtf8(path).c_str(), 0, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  TheWin32Calls().getFileInformationByHandleEx = FileIdOf128Bits;
  std::optional<FileIdentity> identity = IdentityOfHandle(file);
  CloseHandle(file);
  ASSERT_TRUE(identity.has_value());
  EXPECT_EQ(identity->volume, kVolume);
  EXPECT_EQ(identity->file, 0x0807060504030201U);
  EXPECT_EQ(identity->fileHigh, 0x100F0E0D0C0B0A09U);
}

TEST_F(Win32CallsTest, TextConvertedWithTheFlagsThePageTakes) {
  TheWin32Calls().multiByteToWideChar = ConvertAsWindowsDoes;
  EXPECT_EQ(SystemEncode("Caf\xc3\xa9", CP_UTF8), "Caf\xc3\xa9");
  EXPECT_EQ(SystemDecode("Caf\xc3\xa9", CP_UTF8), U"Caf\u00e9");
}

TEST_F(Win32CallsTest, ThePagesShapeAskedWithTheFlagsTheCallTakes) {
  TheWin32Calls().getCodePageInfo = CodePageInfoWithNoFlags;
  SystemPageShape shape = ShapeOfSystemPage(1361);  // Johab
  EXPECT_EQ(shape.maxBytes, 2);
  EXPECT_NE(shape.leadBytes[0x84], 0);
}

// A folder whose look fails is no folder the guard can compare: the look's
// code comes back, for the run to stop with.
TEST_F(Win32CallsTest, AFolderThatCannotBeLookedAtGivesItsCode) {
  std::string path = TemporaryFile();
  ASSERT_FALSE(path.empty());
  std::string folder = path.substr(0, path.find_last_of('\\') + 1);
  TheWin32Calls().createFile = CreateFailingOnce;
  ListedFile listed{.listing = kNoHandle, .dir = folder, .name = "", .kind = EntryKind::Unknown};
  for (int failing : {0, 1}) {
    createCalls = 0;
    createFailsAtCall = failing;
    FileIdentity identity;
    EntryKind kind = EntryKind::NotRegularFile;
    EXPECT_EQ(LookAtListed(listed, kind, identity), failing == 0 ? 0 : kSharingViolation)
        << "look " << failing << " failing";
    SystemHandle opened = kNoHandle;
    createCalls = 0;
    EXPECT_EQ(OpenFolder(folder, opened), failing == 0 ? 0 : kSharingViolation);
    if (opened != kNoHandle) {
      CloseHandle(AsHandle(opened));
    }
  }
}

// A new result file is made with the right to remove it, an existing one
// opened as it is: so that a refused new file goes, and an old one keeps
// its attributes.
// A new result file the system refuses is refused with its code, never
// tried again as though another program had made it meanwhile.
TEST_F(Win32CallsTest, ANewResultFileRefusedGivesItsCode) {
  std::string path = TemporaryFile();
  ASSERT_FALSE(path.empty());
  std::size_t cut = path.find_last_of('\\') + 1;
  TheWin32Calls().createFile = CreateDeniedForNewFiles;
  OpenedForWriting opened;
  EXPECT_EQ(OpenForWriting(kNoHandle, path.substr(0, cut), path.substr(cut) + ".new", opened),
            kAccessDenied);
  EXPECT_EQ(opened.handle, kNoHandle);
}

TEST_F(Win32CallsTest, NewAndExistingResultFiles) {
  std::string path = TemporaryFile();
  ASSERT_FALSE(path.empty());
  std::size_t cut = path.find_last_of('\\') + 1;
  std::string dir = path.substr(0, cut);
  std::string name = path.substr(cut) + ".new";
  OpenedForWriting opened;
  ASSERT_EQ(OpenForWriting(kNoHandle, dir, name, opened), 0);
  EXPECT_TRUE(opened.created);
  EXPECT_EQ(RemoveCreated(kNoHandle, name, opened.handle), 0);
  CloseHandle(AsHandle(opened.handle));
  EXPECT_EQ(GetFileAttributesW(WideFromUtf8(dir + name).c_str()), INVALID_FILE_ATTRIBUTES);
  ASSERT_EQ(OpenForWriting(kNoHandle, dir, path.substr(cut), opened), 0);
  EXPECT_FALSE(opened.created);
  EXPECT_FALSE(opened.linkTarget.has_value());
  CloseHandle(AsHandle(opened.handle));
}

// A junction re-pointed between the folder's open and the file's: the path
// then leads to another folder than the one held. The file is opened or
// made in the folder held all the same, by the name the system would open
// there (trailing dots and blanks dropped); a device's, with no folder
// held, by its path.
TEST_F(Win32CallsTest, AResultFileIsOpenedInTheFolderHeld) {
  std::string path = TemporaryFile();
  ASSERT_FALSE(path.empty());
  std::string dir = path.substr(0, path.find_last_of('\\') + 1);
  std::string held = dir + "held.mor\\";
  std::string other = dir + "other.mor\\";
  ASSERT_TRUE(CreateDirectoryW(WideFromUtf8(held).c_str(), nullptr));
  ASSERT_TRUE(CreateDirectoryW(WideFromUtf8(other).c_str(), nullptr));
  SystemHandle folder = kNoHandle;
  ASSERT_EQ(OpenFolder(held, folder), 0);
  struct Case {
    const char* fault;
    SystemHandle folder;
    const char* name;
    const char* made;   // the file made
    const char* where;  // in the folder held or the other
  } cases[] = {
      {"a new file made where a junction leads", folder, "T.XG1", "T.XG1", "held"},
      {"a trailing dot kept in the folder held", folder, "r.txt. ", "r.txt", "held"},
      {"with no folder held, not opened where its path leads", kNoHandle, "T.XG2", "T.XG2",
       "other"},
  };
  for (const Case& c : cases) {
    OpenedForWriting opened;
    EXPECT_EQ(OpenForWriting(c.folder, other, c.name, opened), 0) << c.fault;
    EXPECT_TRUE(opened.created) << c.fault;
    if (opened.handle != kNoHandle) {
      CloseHandle(AsHandle(opened.handle));
    }
    std::wstring made = WideFromUtf8((c.where == std::string("held") ? held : other) + c.made);
    EXPECT_NE(GetFileAttributesW(made.c_str()), INVALID_FILE_ATTRIBUTES) << c.fault;
    DeleteFileW(made.c_str());
  }
  // A name another program takes away and puts back between each open and
  // create is tried three times, then given up as not found.
  auto native = TheWin32Calls().nativeCreateFile;
  TheWin32Calls().nativeCreateFile = NameTakenEveryTime;
  OpenedForWriting raced;
  EXPECT_EQ(OpenForWriting(folder, held, "raced.txt", raced), kFileNotFound);
  EXPECT_EQ(nativeCalls, 6) << "an open and a create a try";
  TheWin32Calls().nativeCreateFile = native;
  // A folder of that name is no file to write to, as CreateFileW has it.
  ASSERT_TRUE(CreateDirectoryW(WideFromUtf8(held + "sub").c_str(), nullptr));
  OpenedForWriting folderNamed;
  EXPECT_EQ(OpenForWriting(folder, other, "sub", folderNamed), kAccessDenied);
  EXPECT_EQ(folderNamed.handle, kNoHandle);
  RemoveDirectoryW(WideFromUtf8(held + "sub").c_str());
  // A name longer than a counted name holds is refused whole, never cut
  // to what the count wraps around to.
  HANDLE tooLong = OpenInFolder(AsHandle(folder), std::wstring(32768, L'a') + L"r.txt",
                                GENERIC_WRITE, FILE_SHARE_READ, CREATE_NEW, true);
  EXPECT_EQ(tooLong, INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILENAME_EXCED_RANGE));
  EXPECT_EQ(GetFileAttributesW(WideFromUtf8(held + "aaaaa").c_str()), INVALID_FILE_ATTRIBUTES);
  // An existing file is opened there too, never made again.
  OpenedForWriting opened;
  ASSERT_EQ(OpenForWriting(folder, other, "again.txt", opened), 0);
  CloseHandle(AsHandle(opened.handle));
  ASSERT_EQ(OpenForWriting(folder, other, "AGAIN.TXT", opened), 0);
  EXPECT_FALSE(opened.created) << "a name compared with regard to case";
  CloseHandle(AsHandle(opened.handle));
  DeleteFileW(WideFromUtf8(held + "again.txt").c_str());
  CloseHandle(AsHandle(folder));
  RemoveDirectoryW(WideFromUtf8(held).c_str());
  RemoveDirectoryW(WideFromUtf8(other).c_str());
}

// A share that drops while the folder is listed: what it held after the
// entries seen is unknown, so the listing must not end there. Through the
// table of calls, which puts the failure in under the real system.
BOOL WINAPI ShareDroppedAtTheNextEntry(HANDLE /*search*/, LPWIN32_FIND_DATAW /*found*/) {
  SetLastError(ERROR_NETNAME_DELETED);
  return FALSE;
}

TEST_F(Win32CallsTest, AListingBrokenOffIsNoEnd) {
  std::string path = TemporaryFile();
  ASSERT_FALSE(path.empty());
  std::size_t name = path.find_last_of('\\') + 1;
  SystemHandle listing = kNoHandle;
  ListingEntry first;
  ASSERT_EQ(OpenListing(ListingPath(path.substr(0, name)),
                        path.substr(name, path.rfind('.') - name), listing, first),
            0);
  TheWin32Calls().findNextFile = ShareDroppedAtTheNextEntry;
  ListingEntry next;
  EXPECT_EQ(NextListingEntry(listing, next), kNetworkNameGone);
  CloseListing(listing);
}

// A table name with a wildcard has the system list every entry, for the
// table's rule to judge: "*" ends the comparison there, where the system's
// pattern would go on matching.
TEST(OpenListing, AWildcardTableNameIsJudgedByTheTablesRule) {
  wchar_t temporary[MAX_PATH + 1] = {};
  ASSERT_NE(GetTempPathW(MAX_PATH + 1, temporary), 0U);
  std::wstring folder = std::wstring(temporary) + L"morlent-listing-" +
                        std::to_wstring(GetCurrentProcessId()) + L"\\";
  ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
  std::wstring file = folder + L"CUSTOMER.XG0";
  CloseHandle(CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr));
  std::vector<std::string> listed;
  SystemHandle listing = kNoHandle;
  ListingEntry entry;
  int status = OpenListing(Utf8FromWide(folder), "CU*ZZZ", listing, entry);
  while (status == 0) {
    listed.emplace_back(entry.name);
    status = NextListingEntry(listing, entry);
  }
  CloseListing(listing);
  EXPECT_EQ(listing, kNoHandle) << "the listing left open";
  DeleteFileW(file.c_str());
  RemoveDirectoryW(folder.c_str());
  EXPECT_NE(std::find(listed.begin(), listed.end(), "CUSTOMER.XG0"), listed.end())
      << "listing ended with " << status;
}

// Ctrl-C wakes the thread that took over the handlers from a read that
// waits for ever. Ends the process: 0 when the read was woken and the
// interrupt is pending.
[[noreturn]] void EndAfterInterruptingABlockedRead() {
  HANDLE reader = nullptr;
  HANDLE writer = nullptr;
  CreatePipe(&reader, &writer, nullptr, 0);
  struct Blocked {
    HANDLE reader;
    volatile LONG woken;
  } blocked{reader, 0};
  auto readOneByte = [](LPVOID arg) -> DWORD {
    auto* b = static_cast<Blocked*>(arg);
    TakeOverSystemHandlers();
    char byte = 0;
    DWORD got = 0;
    BOOL read = ReadFile(b->reader, &byte, 1, &got, nullptr);
    InterlockedExchange(&b->woken, read ? 1 : 2);
    return 0;
  };
  HANDLE thread = CreateThread(nullptr, 0, readOneByte, &blocked, 0, nullptr);
  // The cancel reaches only a call under way: given again until the read
  // has started and ended.
  for (int tries = 0; tries < 1000 && blocked.woken == 0; ++tries) {
    MarkInterrupt();
    Sleep(10);
  }
  DWORD written = 0;
  WriteFile(writer, "x", 1, &written, nullptr);  // frees a read never woken
  WaitForSingleObject(thread, INFINITE);
  ExitProcess(blocked.woken == 2 && InterruptArrived() ? 0 : 1);
}

// In a process of its own, which keeps the interrupt and the handlers.
TEST(MarkInterrupt, WakesTheRunFromACallThatBlocks) {
  EXPECT_EXIT(EndAfterInterruptingABlockedRead(), ::testing::ExitedWithCode(0), "");
}

// Ctrl-C and Ctrl-Break end the run with the interrupt's status once its
// time to end itself is out; closing the console, logging off and shutting
// down are left to the system's own handler.
TEST(OnConsoleControl, OnlyCtrlCAndCtrlBreakInterrupt) {
  for (DWORD event : {DWORD{CTRL_C_EVENT}, DWORD{CTRL_BREAK_EVENT}}) {
    EXPECT_EXIT(OnConsoleControl(event), ::testing::ExitedWithCode(kInterruptStatus), "") << event;
  }
  for (DWORD event :
       {DWORD{CTRL_CLOSE_EVENT}, DWORD{CTRL_LOGOFF_EVENT}, DWORD{CTRL_SHUTDOWN_EVENT}}) {
    EXPECT_EQ(OnConsoleControl(event), FALSE) << event;
    EXPECT_FALSE(InterruptArrived()) << event;
  }
}

}  // namespace
}  // namespace morlent
