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

TEST_F(CheckIndexFileTest, Verdicts) {
  fs::create_directory(dir_ / "dir.XG0");
  ASSERT_EQ(mkfifo((dir_ / "fifo.XG0").c_str(), 0644), 0);
  fs::create_symlink("/dev/zero", dir_ / "zero.XG0");
  fs::create_symlink("/proc/self/status", dir_ / "proc.XG0");
  struct Case {
    const char* fault;  // what a wrong verdict would show
    std::string path;
    Verdict want;
  } cases[] = {
      {"a block of exactly 2048 bytes is read in full", Write("exact.XG0", 2048),
       Verdict::MatchedForward},
      {"bytes past the block do not matter", Write("long.XG0", 4096), Verdict::MatchedForward},
      {"one byte short", Write("short.XG0", 2047), Verdict::TooShort},
      {"empty", Write("empty.XG0", 0), Verdict::TooShort},
      {"missing", (dir_ / "none.XG0").string(), Verdict::CannotOpen},
      {"a directory is not read", (dir_ / "dir.XG0").string(), Verdict::NotRegularFile},
      {"a FIFO is neither read nor waited for", (dir_ / "fifo.XG0").string(),
       Verdict::NotRegularFile},
      {"a device is never read", (dir_ / "zero.XG0").string(), Verdict::NotRegularFile},
      {"a file that tells size 0 is not read", (dir_ / "proc.XG0").string(), Verdict::TooShort},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(static_cast<int>(Examine(c.path)), static_cast<int>(c.want)) << c.fault;
  }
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
