#include "platform/system_win32.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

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
}

}  // namespace
}  // namespace morlent
