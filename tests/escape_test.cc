#include "front/escape.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/file_name.h"

namespace morlent {
namespace {

TEST(EscapeForTerminal, ControlAndHighBytes) {
  EXPECT_EQ(EscapeForTerminal("CUST.XG0"), "CUST.XG0");
  EXPECT_EQ(EscapeForTerminal("a\x1b[2Jb"), "a\\033[2Jb");  // no terminal escapes get through
  EXPECT_EQ(EscapeForTerminal("\x7f\xe9"), "\\177\\351");
  EXPECT_EQ(EscapeForTerminal(std::string_view("\0", 1)), "\\000");
  // Letters beyond ASCII show as themselves; C1 controls and bytes that are
  // no UTF-8 do not.
  EXPECT_EQ(EscapeForTerminal("Caf\xc3\xa9 \xd0\x93"), "Caf\xc3\xa9 \xd0\x93");
  EXPECT_EQ(EscapeForTerminal("a\xc2\x9b"
                              "1m"),
            "a\\302\\233"
            "1m");
  EXPECT_EQ(EscapeForTerminal(U"A\xdc82"), "A\\202");
}

TEST(EscapeForTerminal, NoControlReordersTheLine) {
  // Each bidirectional control, and the letters beside them, which stay.
  struct Case {
    std::u32string_view text;
    std::string_view shown;
  } cases[] = {
      {U"a\x061C", "a\\330\\234"},
      {U"\x200E\x200F", "\\342\\200\\216\\342\\200\\217"},
      {U"\x202A", "\\342\\200\\252"},
      {U"\x202E", "\\342\\200\\256"},
      {U"\x2066", "\\342\\201\\246"},
      {U"\x2069", "\\342\\201\\251"},
      {U"\x200D\x2029\x202F\x206A",
       "\xe2\x80\x8d\xe2\x80\xa9\xe2\x80\xaf\xe2\x81\xaa"},  // no controls of it
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EscapeForTerminal(c.text), c.shown);
  }
}

TEST(EscapeForTerminal, EveryBackslashReadsBackAsWhatItWas) {
  // On Windows a folder reads as typed, a backslash escaped only where it
  // would begin an escape; elsewhere it is a byte of a name, always escaped.
  bool windows = kSystemDirSeparators.find('\\') != std::string_view::npos;
  struct Case {
    std::string_view text, windows, elsewhere;
  } cases[] = {
      {"C:\\Users\\First Last\\", "C:\\Users\\First Last\\", "C:\\134Users\\134First Last\\134"},
      {"D:\\2024\\x", "D:\\1342024\\x", "D:\\1342024\\134x"},  // \202 would be a byte
      {"a\\12", "a\\12", "a\\13412"},                          // two digits are no escape
      {"\\134", "\\134134", "\\134134"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EscapeForTerminal(c.text), windows ? c.windows : c.elsewhere) << c.text;
  }
}

}  // namespace
}  // namespace morlent
