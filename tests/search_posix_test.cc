#include <gtest/gtest.h>

#include <string>

#include "fake_system.h"
#include "header_fixture.h"
#include "index/search.h"

namespace morlent {
namespace {

// Linux keeps names as the bytes on disk: a listed name is judged, and
// answered, as those bytes whatever page the headers are compared in.
TEST(FindIndexFile, ListedNamesAreTheBytesOnDisk) {
  testing::FakeSystem fake;
  fake.AddFile("d/", "T.X\xc3\xa9", testing::IndexFileBytes("By City"));  // "é", two bytes
  SearchResult found = FindIndexFile("d/", "T", "ASCII", "BY CITY", CharSet{.codePage = 850});
  EXPECT_EQ(found.foundName, "T.X\xc3\xa9");
  EXPECT_EQ(found.extension, ".X\xc3\xa9");
}

}  // namespace
}  // namespace morlent
