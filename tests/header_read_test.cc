/*
 * Writes files around the 2048-byte limit, reads their header blocks and checks the outcome, byte
 * count and error codes.
 */
#include "index/header_read.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <string>

#include "index/dir_search.h"

namespace morlent {
namespace {

TEST(ReadHeaderBlock, TheBlockOrWhyNot) {
  std::string dir = ::testing::TempDir();
  struct Case {
    const char* name;
    std::size_t length;  // written; none when 0
    // Read alone does not mean a block was filled: the 2047-byte file also gives Read, with got at
    // 0.
    BlockRead outcome;
    std::size_t got;
  } cases[] = {
      {"morlent-block.XG1", 2100, BlockRead::Read, 2048},
      {"morlent-block.XG2", 2047, BlockRead::Read, 0},  // too short: never read
      {"morlent-block.XG3", 0, BlockRead::CannotOpen, 0},
  };
  for (const Case& c : cases) {
    std::string path = dir + c.name;
    if (c.length != 0) {
      // The temporary stream closes at the end of this statement, so the bytes are written out
      // before the file is read.
      std::ofstream(path, std::ios::binary) << std::string(c.length, 'x');
    }
    DirSearch search;
    search.First(dir, "morlent-block");
    ListedFile listed = search.Listed();
    // Name and kind are set by hand, so each case opens its own path whatever the search found.
    listed.name = c.name;
    listed.kind = EntryKind::RegularFile;
    std::array<unsigned char, 2048> block{};
    HeaderBlockRead read = ReadHeaderBlock(listed, block);
    EXPECT_EQ(read.outcome, c.outcome) << c.name;
    EXPECT_EQ(read.got, c.got) << c.name;
    EXPECT_EQ(read.failure != 0, c.outcome == BlockRead::CannotOpen) << c.name;
    EXPECT_EQ(read.closeFailure, 0) << c.name;
    if (c.got != 0) {
      EXPECT_EQ(block[2047], 'x');
    }
    std::remove(path.c_str());
  }
}

}  // namespace
}  // namespace morlent
