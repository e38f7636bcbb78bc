#include "front/help_text.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace morlent {
namespace {

TEST(HelpText, CodePagesListedAsUsersReadThem) {
  const std::string& text = HelpText();
  EXPECT_NE(
      text.find("--codepage=N  compare in code page N, the one the table was written in:\n"
                "              DOS 437, 737, 775, 850, 852, 855, 857, 858, 860 to 866, 869, or\n"
                "              Windows 874, 932, 936, 949, 950, 1250 to 1258. A letter N lacks\n"
                "              matches nothing.\n"
                "              Without the option: "),
      std::string::npos)
      << text;
  // Each pass measures one line without its LF, in bytes. The ASSERT must come first: npos + 1
  // wraps to 0, so a missing LF would start the loop over forever.
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find('\n', start);
    ASSERT_NE(end, std::string::npos) << "the last line ends with LF";
    EXPECT_LE(end - start, 79U) << text.substr(start, end - start);
    start = end + 1;
  }
}

// The option texts are wrapped by words, each line within 79 columns
// under the option; a run of blanks is one break.
TEST(HelpText, OptionTextWrappedByWords) {
  const std::string indent(14, ' ');
  const std::string word(63, 'w');  // with the indent, 77 columns
  const std::string longer(70, 'w');
  struct Case {
    std::string text;
    std::string lines;
  } cases[] = {
      {"one two", indent + "one two\n"},
      {"  one   two ", indent + "one two\n"},
      {"", "\n"},
      {word + " x", indent + word + " x\n"},                   // 79 columns: one line
      {word + " xy", indent + word + "\n" + indent + "xy\n"},  // 80: two
      {longer + "ww", indent + longer + "ww\n"},               // longer than a line: alone
      {"a " + longer, indent + "a\n" + indent + longer + "\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WrappedUnderOption(c.text), c.lines) << c.text;
  }
}

}  // namespace
}  // namespace morlent
