#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "platform/run_system.h"
#include "platform/text_output.h"

namespace morlent {

namespace {

volatile std::sig_atomic_t interruptPending = 0;

extern "C" void OnInterrupt(int /*signal*/) { interruptPending = 1; }

// A descriptor closed at start is opened on /dev/null, so that no file the
// run opens can take its number; true when it was closed.
bool ReopenIfClosed(int fd) {
  if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) {
    return false;
  }
  // Opening returns the lowest free descriptor, which is fd itself: the
  // descriptors below it are open already.
  (void)open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
  return true;
}

}  // namespace

void TakeOverSystemHandlers() {
  for (int fd = 0; fd < 3; ++fd) {
    if (ReopenIfClosed(fd) && fd == STDOUT_FILENO) {
      // Nothing reaches a standard output closed at start: the failure
      // shows at the step that writes.
      StandardOutput().handle = kNoHandle;
    }
  }
  struct sigaction current {};
  sigaction(SIGINT, nullptr, &current);
  // A background job has SIGINT ignored; it stays so.
  if (current.sa_handler != SIG_IGN) {
    struct sigaction take {};
    take.sa_handler = OnInterrupt;
    sigemptyset(&take.sa_mask);
    take.sa_flags = 0;  // no SA_RESTART: a blocked open must return
    sigaction(SIGINT, &take, nullptr);
  }
  // A file-size limit or a reader that has gone then shows as a failed
  // write, not a killed run.
  signal(SIGXFSZ, SIG_IGN);
  signal(SIGPIPE, SIG_IGN);
}

bool InterruptArrived() { return interruptPending != 0; }

// The handlers taken over need no giving back: they end with the process.
void ExitProcessNow(int status) { _exit(status); }

}  // namespace morlent
