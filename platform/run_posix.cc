#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "platform/run_system.h"

namespace morlent {

namespace {

volatile std::sig_atomic_t interruptPending = 0;

extern "C" void OnInterrupt(int /*signal*/) { interruptPending = 1; }

}  // namespace

void TakeOverSystemHandlers() {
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
