#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <iterator>
#include <string>

#include "check_index_fixture.h"

namespace morlent {
namespace {

using testing::CheckIndexFileTest;
namespace fs = std::filesystem;

TEST_F(CheckIndexFileTest, NoRegularFileIsRead) {
  fs::create_directory(dir_ / "dir.XG0");
  ASSERT_EQ(mkfifo((dir_ / "fifo.XG0").c_str(), 0644), 0);
  fs::create_symlink("/dev/zero", dir_ / "zero.XG0");
  fs::create_symlink("/proc/self/status", dir_ / "proc.XG0");
  struct Case {
    const char* fault;  // what a wrong verdict would show
    const char* name;
    Verdict want;
  } cases[] = {
      {"a directory is not read", "dir.XG0", Verdict::NotRegularFile},
      {"a FIFO is neither read nor waited for", "fifo.XG0", Verdict::NotRegularFile},
      {"a device is never read", "zero.XG0", Verdict::NotRegularFile},
      {"a file that tells size 0 is not read", "proc.XG0", Verdict::TooShort},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Examine(c.name), c.want) << c.fault;
  }
}

TEST_F(CheckIndexFileTest, LinkSwappedInForAListedFileIsFollowedToARegularFileOnly) {
  // Each entry is listed as a regular file, then made a link before the
  // open, as an index rebuilt and moved into place as a link is.
  Write("real.XG0", 2048);
  fs::create_directory(dir_ / "dir");
  ASSERT_EQ(mkfifo((dir_ / "fifo").c_str(), 0644), 0);
  struct Case {
    const char* fault;  // what a wrong verdict would show
    const char* target;
    Verdict want;
  } cases[] = {
      {"a valid index answered as none", "real.XG0", Verdict::MatchedForward},
      {"a FIFO opened or waited for", "fifo", Verdict::NotRegularFile},
      {"a device read", "/dev/zero", Verdict::NotRegularFile},
      {"a directory read", "dir", Verdict::NotRegularFile},
      {"a dangling link taken for a file", "gone", Verdict::Gone},
  };
  for (const Case& c : cases) {
    fs::remove(dir_ / "swap.XG0");
    fs::create_symlink(c.target, dir_ / "swap.XG0");
    DirSearch search;
    ASSERT_EQ(search.First(dir_.string() + "/", "swap"), 0);
    ListedFile listed = search.Listed();
    listed.kind = EntryKind::RegularFile;  // as listed before the swap
    EXPECT_EQ(CheckIndexFile(listed, "ASCII", "BY CITY").verdict, c.want) << c.fault;
  }
}

// The file checked after a link swapped in is opened once: the refused
// open of the link says nothing of it.
TEST_F(CheckIndexFileTest, AFileAfterASwappedLinkIsOpenedOnce) {
  Write("real.XG0", 2048);
  fs::create_symlink("real.XG0", dir_ / "swap.XG0");
  auto openDescriptors = [] {
    return std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator{});
  };
  auto before = openDescriptors();
  {
    DirSearch search;
    ASSERT_EQ(search.First(dir_.string() + "/", "swap"), 0);
    ListedFile swapped = search.Listed();
    swapped.kind = EntryKind::RegularFile;  // as listed before the swap
    EXPECT_EQ(CheckIndexFile(swapped, "ASCII", "BY CITY").verdict, Verdict::MatchedForward);
  }
  EXPECT_EQ(Examine("real.XG0"), Verdict::MatchedForward);
  EXPECT_EQ(openDescriptors(), before) << "a descriptor left open";
}

TEST_F(CheckIndexFileTest, ReadOnlyFileOfAnotherUserIsFound) {
  std::string path = (dir_ / Write("CUST.XG0", 2048)).string();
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
    _exit(Examine("CUST.XG0") == Verdict::MatchedForward ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: rejected, 2: cannot drop root, 3: still writable";
}

}  // namespace
}  // namespace morlent

namespace morlent {
namespace {

// What each failure of an open or a read says of a candidate, from the
// system's own code through its error table: only a file that is gone is
// no file; every other failure leaves the answer unknown.
TEST(FailureVerdict, SystemCodes) {
  struct Case {
    int errnum;
    Verdict want;
  } cases[] = {
      {ENOENT, Verdict::Gone},          {ENOTDIR, Verdict::Gone},
      {ELOOP, Verdict::Gone},           {EIO, Verdict::CannotRead},
      {ESTALE, Verdict::CannotRead},    {ENOTCONN, Verdict::CannotRead},
      {ETIMEDOUT, Verdict::CannotRead}, {EHOSTDOWN, Verdict::CannotRead},
      {ENOMEDIUM, Verdict::CannotRead}, {EACCES, Verdict::CannotRead},
      {EPERM, Verdict::CannotRead},     {EINTR, Verdict::CannotRead},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FailureVerdict(ErrorCodeFor(c.errnum, Direction::Reading), Verdict::CannotRead),
              c.want)
        << c.errnum;
  }
}

}  // namespace
}  // namespace morlent
