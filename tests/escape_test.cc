#include "front/escape.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace morlent {
namespace {

TEST(EscapeForTerminal, ControlAndHighBytes) {
  EXPECT_EQ(EscapeForTerminal("CUST.XG0"), "CUST.XG0");
  EXPECT_EQ(EscapeForTerminal("a\x1b[2Jb"), "a\\033[2Jb");  // no terminal escapes get through
  EXPECT_EQ(EscapeForTerminal("\x7f\xe9\\"), "\\177\\351\\134");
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

}  // namespace
}  // namespace morlent
