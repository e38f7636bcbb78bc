#include "platform/file_name.h"

#include <gtest/gtest.h>

#include <string_view>

#include "file_name_cases.h"

namespace morlent {
namespace {

TEST(SplitFileName, Parts) {
  const testing::SplitCase cases[] = {
      {"CUST.XG0", "", "CUST", ".XG0"},
      {"A.B.C", "", "A.B", ".C"},              // the extension starts at the last dot
      {"cust.v2.XG1", "", "cust.v2", ".XG1"},  // so a name may hold dots
      {"CUST.XG0.BAK", "", "CUST.XG0", ".BAK"},
      {"dir.d/CUST.XG1", "dir.d/", "CUST", ".XG1"},  // a dot in the directory is not the extension
      {"NOEXT", "", "NOEXT", ""},
      {"/", "/", "", ""},
      {"", "", "", ""},
      {"averyverylongname.withalongext", "", "averyverylongname", ".withalongext"},
  };
  testing::ExpectSplits(cases);
}

}  // namespace
}  // namespace morlent
