#include "index/check_index.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "header_fixture.h"

namespace morlent {
namespace {

namespace fs = std::filesystem;
using testing::HeaderBlock;
using testing::Strings;

class CheckIndexFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "morlent-check-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    // Reachable by the unprivileged user of the read-only case.
    fs::permissions(dir_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string Write(const std::string& name, std::size_t length) {
    std::vector<unsigned char> block = HeaderBlock(0, Strings({"T", "ASCII", "By City"}), length);
    std::string path = (dir_ / name).string();
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(block.data()), static_cast<std::streamsize>(length));
    return path;
  }

  Verdict Examine(const std::string& path) {
    return CheckIndexFile(path, "ASCII", "BY CITY").verdict;
  }

  fs::path dir_;
};

TEST_F(CheckIndexFileTest, ExactBlockIsReadInFull) {
  EXPECT_EQ(Examine(Write("CUST.XG0", 2048)), Verdict::MatchedForward);
  EXPECT_EQ(Examine(Write("CUST.XG1", 4096)), Verdict::MatchedForward);
}

TEST_F(CheckIndexFileTest, OneByteShortIsRejected) {
  EXPECT_EQ(Examine(Write("CUST.XG0", 2047)), Verdict::TooShort);
  EXPECT_EQ(Examine(Write("CUST.XG1", 0)), Verdict::TooShort);
}

TEST_F(CheckIndexFileTest, MissingFileIsRejected) {
  EXPECT_EQ(Examine((dir_ / "CUST.XG0").string()), Verdict::CannotOpen);
}

TEST_F(CheckIndexFileTest, DirectoryIsRejected) {
  fs::create_directory(dir_ / "CUST.XG0");
  EXPECT_EQ(Examine((dir_ / "CUST.XG0").string()), Verdict::CannotRead);
}

TEST_F(CheckIndexFileTest, FifoIsRejectedWithoutWaiting) {
  std::string path = (dir_ / "CUST.XG0").string();
  ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
  EXPECT_FALSE(Examine(path) == Verdict::MatchedForward);
}

TEST_F(CheckIndexFileTest, ReadOnlyFileOfAnotherUserIsFound) {
  std::string path = Write("CUST.XG0", 2048);
  fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    // Root may write anything: the check runs as an unprivileged user.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) {
      _exit(2);
    }
    if (access(path.c_str(), W_OK) == 0) {
      _exit(3);  // the case would prove nothing
    }
    _exit(Examine(path) == Verdict::MatchedForward ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: rejected, 2: cannot drop root, 3: still writable";
}

}  // namespace
}  // namespace morlent
