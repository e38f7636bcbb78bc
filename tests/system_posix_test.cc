#include "platform/system_posix.h"

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "platform/error_codes.h"
#include "platform/system.h"

namespace morlent {
namespace {

// A standard file closed at start is no handle, whichever of the two it
// is, so that the failure shows where the run writes to it; its number is
// taken by /dev/null all the same, so that no file the run opens lands
// there. In a child of its own, which may close its standard files.
TEST(TakeStandardHandles, EitherClosedFileIsNoHandle) {
  for (int closed : {STDOUT_FILENO, STDERR_FILENO}) {
    pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
      close(closed);
      StandardHandles handles;
      int code = kHostSystem.takeStandardHandles(handles);
      bool outputLost = handles.output == kNoHandle;
      bool errorLost = handles.error == kNoHandle;
      bool numberTaken = fcntl(closed, F_GETFD) != -1;
      bool right = closed == STDOUT_FILENO ? outputLost && !errorLost : errorLost && !outputLost;
      _exit(code == 0 && right && numberTaken ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "descriptor " << closed;
  }
}

// The listing's second read fails: what the folder held after the first
// piece is unknown, so the listing must not end there. Through the table
// of system calls, which puts the failure in under the real system.
int getdentsCalls = 0;
ssize_t FailingSecondPiece(int fd, void* buffer, std::size_t size) {
  if (++getdentsCalls == 2) {
    errno = EIO;
    return -1;
  }
  return ::getdents64(fd, buffer, size);
}

TEST(PosixCalls, AListingBrokenOffIsNoEnd) {
  char made[] = "/tmp/morlent-listing-XXXXXX";
  ASSERT_NE(mkdtemp(made), nullptr);
  std::string folder = std::string(made) + "/";
  // More entries than one piece of the listing holds.
  for (int i = 0; i < 3000; ++i) {
    close(open((folder + "T.F" + std::to_string(i)).c_str(), O_WRONLY | O_CREAT, 0600));
  }
  PosixCalls saved = ThePosixCalls();
  ThePosixCalls().getdents64 = FailingSecondPiece;
  getdentsCalls = 0;
  SystemHandle listing = kNoHandle;
  ListingEntry entry;
  int status = kHostSystem.openListing(folder, "T", listing, entry);
  int entries = 0;
  while (status == 0) {
    ++entries;
    status = kHostSystem.nextListingEntry(listing, entry);
  }
  kHostSystem.closeListing(listing);
  ThePosixCalls() = saved;
  EXPECT_EQ(status, kReadFault) << "after " << entries << " entries";
  EXPECT_EQ(getdentsCalls, 2);
  for (int i = 0; i < 3000; ++i) {
    unlink((folder + "T.F" + std::to_string(i)).c_str());
  }
  rmdir(made);
}

}  // namespace
}  // namespace morlent
