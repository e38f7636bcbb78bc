/*
 * Checks that upper-casing in place changes a to z and leaves neighbouring punctuation and high
 * bytes alone.
 */
#include "platform/ascii.h"

#include <gtest/gtest.h>

#include <string>

namespace morlent {
namespace {

TEST(UpperCaseAscii, ChangesOnlyAsciiLetters) {
  std::string text = "az AZ 09 {`@[ \xe9\xc9\xff";
  UpperCaseAscii(text);
  EXPECT_EQ(text, "AZ AZ 09 {`@[ \xe9\xc9\xff");
}

}  // namespace
}  // namespace morlent
