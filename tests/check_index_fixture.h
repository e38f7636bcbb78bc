// A directory of index files for the tests of the check of a real file.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "header_fixture.h"
#include "index/check_index.h"
#include "index/dir_search.h"

namespace morlent::testing {

namespace fs = std::filesystem;

class CheckIndexFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device random;
    dir_ = fs::temp_directory_path() / ("morlent-check-" + std::to_string(random()));
    ASSERT_TRUE(fs::create_directory(dir_));
    // Reachable by the unprivileged user of the read-only case.
    fs::permissions(dir_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Writes the file name in dir_ and gives its name.
  std::string Write(const std::string& name, std::size_t length) {
    std::vector<unsigned char> block = HeaderBlock(0, Strings({"T", "ASCII", "By City"}), length);
    std::ofstream((dir_ / name).string(), std::ios::binary)
        .write(reinterpret_cast<const char*>(block.data()), static_cast<std::streamsize>(length));
    return name;
  }

  // The verdict on the file of dir_ named name, found as the search lists it
  // (a name that is not there is tried all the same).
  Verdict Examine(const std::string& name) {
    DirSearch search;
    std::string dir = dir_.string() + "/";
    for (int status = search.First(dir, name.substr(0, name.find('.'))); status == 0;
         status = search.Next()) {
      if (search.Name() == name) {
        return CheckIndexFile(search.Listed(), "ASCII", "BY CITY").verdict;
      }
    }
    ListedFile missing = search.Listed();
    missing.name = name;
    missing.kind = EntryKind::RegularFile;
    return CheckIndexFile(missing, "ASCII", "BY CITY").verdict;
  }

  fs::path dir_;
};

}  // namespace morlent::testing
