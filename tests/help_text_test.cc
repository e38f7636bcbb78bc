/*
 * Holds the help text to its exact list of code pages and to a greatest line length.
 */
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

}  // namespace
}  // namespace morlent
