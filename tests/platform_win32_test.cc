#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "front/command_line.h"
#include "platform/char_set.h"
#include "platform/error_codes.h"
#include "platform/file_name.h"
#include "platform/win32_call.h"

namespace morlent {
namespace {

TEST(ErrorCodeFor, WindowsCodes) {
  struct Case {
    int error;
    int code;
  } cases[] = {
      {ERROR_FILE_NOT_FOUND, 2},  // the DOS codes pass through
      {ERROR_PATH_NOT_FOUND, 3},
      {ERROR_ACCESS_DENIED, 5},
      {ERROR_NO_MORE_FILES, 18},
      {ERROR_SHARING_VIOLATION, 32},
      {ERROR_WRITE_PROTECT, 150},  // the critical errors, 19 to 31
      {ERROR_NOT_READY, 152},
      {ERROR_GEN_FAILURE, 162},
      {ERROR_DISK_FULL, 101},  // a full disk, by either code
      {ERROR_HANDLE_DISK_FULL, 101},
      {ERROR_OUTOFMEMORY, 8},          // out of memory stops the run, by either code
      {ERROR_OPERATION_ABORTED, 162},  // anything from 256 on
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ErrorCodeFor(c.error, Direction::Reading), c.code) << c.error;
    EXPECT_EQ(ErrorCodeFor(c.error, Direction::Writing), c.code) << c.error;
  }
}

TEST(SplitFileName, WindowsSeparators) {
  struct Case {
    std::string_view path, dir, name, ext;
  } cases[] = {
      {"C:\\DATA\\CUST.XG0", "C:\\DATA\\", "CUST", ".XG0"},
      {"C:CUST.X.Y", "C:", "CUST", ".X.Y"},  // the drive ends a directory
      {"a/b\\c.d/CUST.XG1", "a/b\\c.d/", "CUST", ".XG1"},
  };
  for (const Case& c : cases) {
    FileNameParts parts = SplitFileName(c.path);
    EXPECT_EQ(parts.dir, c.dir) << c.path;
    EXPECT_EQ(parts.name, c.name) << c.path;
    EXPECT_EQ(parts.ext, c.ext) << c.path;
  }
}

TEST(ReadTail, DriveLetterEndsTheDirectory) {
  // C:CUST is the table CUST in the current directory of drive C:, where
  // its index files are both listed and opened.
  LookupArgs got;
  ASSERT_TRUE(ReadTail(" C:CUST.db s \"L\" o", got));
  EXPECT_EQ(got.TableDir, "C:");
  EXPECT_EQ(got.TableName, "CUST");
}

TEST(DefaultCharSet, ConsoleElseOem) {
  UINT console = GetConsoleCP();
  EXPECT_EQ(DefaultCharSet().codePage, static_cast<int>(console != 0 ? console : GetOEMCP()));
}

TEST(HeaderText, PagesOnlyTheSystemKnows) {
  // Through the system's own conversion; what the page lacks, or writes by
  // a best fit or a default character, matches nothing.
  CharSet utf8{.codePage = CP_UTF8};
  CharSet japanese{.codePage = 932};
  EXPECT_EQ(HeaderText("Caf\xc3\xa9", utf8), "Caf\xc3\xa9");
  EXPECT_EQ(HeaderText("\xe6\x9d\xb1", japanese), "\x93\x8c");  // a kanji, two bytes
  EXPECT_EQ(HeaderText("\xc3\xa9", japanese), std::nullopt);
  EXPECT_EQ(HeaderText("\xe2\x82\xac", CharSet{.codePage = 20127}), std::nullopt);  // US-ASCII
  EXPECT_EQ(ShownText("\x93\x8c", japanese), U"\u6771");
}

TEST(HeaderName, ListedNamesInTheCodePage) {
  EXPECT_EQ(HeaderName("CUST.X\xc3\xa9Z", CharSet{.codePage = 850}), "CUST.X\x82Z");
  EXPECT_EQ(HeaderName("C.XG\xe2\x82\xac", CharSet{.codePage = 437}), std::nullopt);
}

TEST(WidePath, LongPathsTakeThePrefix) {
  std::string deep = "C:\\" + std::string(300, 'd') + "\\CUST.XG1";
  std::wstring wide = WidePath(deep);
  EXPECT_TRUE(wide.starts_with(L"\\\\?\\C:\\ddd")) << Utf8FromWide(wide);
  EXPECT_EQ(WidePath("CUST.XG1"), L"CUST.XG1");  // a short one is left as it is
  EXPECT_EQ(WidePath("\xc3\xa9.XG1"), L"\u00e9.XG1");
}

}  // namespace
}  // namespace morlent
