#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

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

}  // namespace
}  // namespace morlent
