#include "platform/runtime.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <new>
#include <vector>

#include "platform/error_codes.h"
#include "platform/text_output.h"

namespace morlent {

namespace {

volatile std::sig_atomic_t interruptPending = 0;
bool ending = false;  // a failure seen while the run already ends is ignored
bool stdoutClosedAtStart = false;
bool interruptTaken = false;
struct sigaction savedInterruptAction {};
std::vector<std::string_view> arguments;

extern "C" void OnInterrupt(int /*signal*/) { interruptPending = 1; }

void OnOutOfMemory() { RunErrorStop(kOutOfMemory, Place::OutOfMemory); }

void ReopenIfClosed(int fd, bool& wasClosed) {
  wasClosed = fcntl(fd, F_GETFD) == -1 && errno == EBADF;
  if (!wasClosed) {
    return;
  }
  // Opening returns the lowest free descriptor, which is fd itself: the
  // descriptors below it are open already.
  (void)open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
}

void GiveBackHandlers() {
  if (interruptTaken) {
    sigaction(SIGINT, &savedInterruptAction, nullptr);
    interruptTaken = false;
  }
}

// Writes all of text to fd; false when the descriptor took less.
bool WriteWhole(int fd, std::string_view text) {
  while (!text.empty()) {
    ssize_t n = RetryOnInterrupt([&] { return write(fd, text.data(), text.size()); });
    if (n <= 0) {
      return false;
    }
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// One write of all of text; false when it failed or was short.
bool WriteOnce(int fd, std::string_view text) {
  ssize_t n;
  do {
    n = write(fd, text.data(), text.size());
  } while (n == -1 && errno == EINTR);
  return n == static_cast<ssize_t>(text.size());
}

[[noreturn]] void InterruptStop() {
  ending = true;
  (void)FlushText(StandardOutput());
  GiveBackHandlers();
  _exit(kInterruptStatus);
}

}  // namespace

void StartUp(int argc, char** argv) {
  bool closed[3];
  for (int fd = 0; fd < 3; ++fd) {
    ReopenIfClosed(fd, closed[fd]);
  }
  stdoutClosedAtStart = closed[1];
  if (stdoutClosedAtStart) {
    StandardOutput().fd = -1;
  }

  struct sigaction current {};
  sigaction(SIGINT, nullptr, &current);
  // A background job has SIGINT ignored; it stays so.
  if (current.sa_handler != SIG_IGN) {
    struct sigaction take {};
    take.sa_handler = OnInterrupt;
    sigemptyset(&take.sa_mask);
    take.sa_flags = 0;  // no SA_RESTART: a blocked open must return
    sigaction(SIGINT, &take, &savedInterruptAction);
    interruptTaken = true;
  }
  // A file-size limit or a reader that has gone then shows as a failed
  // write, not a killed run.
  signal(SIGXFSZ, SIG_IGN);
  signal(SIGPIPE, SIG_IGN);
  std::set_new_handler(OnOutOfMemory);

  arguments.assign(argv + (argc > 0 ? 1 : 0), argv + argc);
}

std::span<const std::string_view> ProgramArguments() { return arguments; }

void CheckInterrupt() {
  if (interruptPending != 0 && !ending) {
    InterruptStop();
  }
}

RunErrorReport FormatRunErrorReport(int code, Place place) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  static constexpr std::string_view kHead = "Runtime error ";
  auto value = static_cast<std::uint32_t>(place);
  RunErrorReport report{};
  char* out = report.text.data();
  out = std::copy(kHead.begin(), kHead.end(), out);
  *out++ = static_cast<char>('0' + code / 100 % 10);
  *out++ = static_cast<char>('0' + code / 10 % 10);
  *out++ = static_cast<char>('0' + code % 10);
  for (char c : std::string_view(" at ")) {
    *out++ = c;
  }
  for (int shift = 28; shift >= 0; shift -= 4) {
    *out++ = kHex[(value >> shift) & 0xFU];
    if (shift == 16) {
      *out++ = ':';
    }
  }
  for (char c : std::string_view(".\r\n")) {
    *out++ = c;
  }
  return report;
}

int CloseWithoutRetry(int fd) {
  int result = close(fd);
  int saved = errno;
  CheckInterrupt();
  return result == -1 && saved != EINTR ? saved : 0;
}

void WriteDiagnostic(std::string_view text) { (void)WriteWhole(STDERR_FILENO, text); }

void Strict(int code, Place place) {
  if (code != 0) {
    RunErrorStop(code, place);
  }
}

void RunErrorStop(int code, Place place) {
  ending = true;
  (void)FlushText(StandardOutput());
  GiveBackHandlers();
  RunErrorReport report = FormatRunErrorReport(code, place);
  if (stdoutClosedAtStart || !WriteOnce(STDOUT_FILENO, report.View())) {
    (void)WriteWhole(STDERR_FILENO, report.View());
  }
  _exit(code);
}

void StopIfOutOfMemory(int errnum) {
  if (errnum == ENOMEM) {
    RunErrorStop(kOutOfMemory, Place::OutOfMemory);
  }
}

void EndRun(int status) {
  Strict(FlushText(StandardOutput()), Place::StandardOutputFlush);
  ending = true;
  GiveBackHandlers();
  _exit(status);
}

}  // namespace morlent
