#include "platform/win32_call.h"

#include <gtest/gtest.h>

#include <string>

namespace morlent {
namespace {

TEST(WidePath, LongPathsTakeThePrefix) {
  std::string deep = "C:\\" + std::string(300, 'd') + "\\CUST.XG1";
  std::wstring wide = WidePath(deep);
  EXPECT_TRUE(wide.starts_with(L"\\\\?\\C:\\ddd")) << Utf8FromWide(wide);
  EXPECT_EQ(WidePath("CUST.XG1"), L"CUST.XG1");  // a short one is left as it is
  EXPECT_EQ(WidePath("\xc3\xa9.XG1"), L"\u00e9.XG1");
}

TEST(ExactWidePath, NameKeptWhole) {
  // Trailing dots and blanks stay, the folder is made absolute.
  std::wstring exact = ExactWidePath("C:\\DATA\\", "CUST.XG.");
  EXPECT_EQ(exact, L"\\\\?\\C:\\DATA\\CUST.XG.") << Utf8FromWide(exact);
  EXPECT_TRUE(ExactWidePath("", "A ").ends_with(L"\\A ")) << Utf8FromWide(ExactWidePath("", "A "));
}

}  // namespace
}  // namespace morlent
