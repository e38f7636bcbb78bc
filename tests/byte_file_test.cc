#include "platform/byte_file.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <string>

#include "platform/dir_search.h"

namespace morlent {
namespace {

TEST(ByteFile, FailuresArePendingUntilTaken) {
  std::string dir = ::testing::TempDir();
  std::string path = dir + "morlent-byte-file";
  std::ofstream(path, std::ios::binary) << "12345";
  std::array<unsigned char, 8> buffer{};

  DirSearch search;
  ASSERT_EQ(search.First(dir, "morlent-byte-file"), 0);
  ListedFile listed = search.Listed();
  ByteFile file;
  ASSERT_TRUE(OpenListedFile(file, listed));
  ASSERT_TRUE(IsOpen(file));
  EXPECT_EQ(ReadBytes(file, buffer), 5U);
  EXPECT_EQ(TakeFailure(file), 100);  // fewer bytes than asked
  EXPECT_EQ(TakeFailure(file), 0);    // taking it cleared it
  EXPECT_EQ(CloseByteFile(file), 0);
  std::remove(path.c_str());

  ByteFile missing;
  EXPECT_TRUE(OpenListedFile(missing, listed));  // might be a file: tried
  EXPECT_FALSE(IsOpen(missing));
  EXPECT_EQ(ReadBytes(missing, buffer), 0U);  // still attempted, and quiet
  EXPECT_EQ(TakeFailure(missing), 103);       // the later failure replaces the open's
}

}  // namespace
}  // namespace morlent
