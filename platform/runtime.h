// The run itself: start-up, the keyboard interrupt, and every way a run ends
// (normal end, run-time error stop, interrupt), with the error report.
#pragma once

#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace morlent {

// Where a strict step failed, printed as the place of a run-time error report
// (high half, a colon, low half, in hexadecimal).
enum class Place : std::uint32_t {
  StandardOutputFlush = 0x00010001,
  OutOfMemory = 0x00010002,  // wherever memory for the run ran out
  UsageLine = 0x00020001,
  ResultCreate = 0x00020002,
  ResultLineEnd = 0x00020003,
  ResultClose = 0x00020004,
  InformationText = 0x00020005,
  CandidateClose = 0x00030001,
};

inline constexpr int kInterruptStatus = 255;

// Reopens closed standard descriptors on /dev/null, takes over SIGINT,
// ignores SIGPIPE and SIGXFSZ, stops the run with code 8 when memory runs
// out, and keeps the arguments for the command tail.
void StartUp(int argc, char** argv);

// The program arguments after its name, as given at start-up.
std::span<const std::string_view> ProgramArguments();

// Ends the run at once, with exit status 255, when a keyboard interrupt has
// come in. Called after every system call.
void CheckInterrupt();

// Runs a system call, again after EINTR, unless the run is being interrupted.
template <class Call>
auto RetryOnInterrupt(Call call) {
  for (;;) {
    auto result = call();
    int saved = errno;
    CheckInterrupt();
    if (result == -1 && saved == EINTR) {
      continue;
    }
    errno = saved;
    return result;
  }
}

// Closes fd once: close is never retried, since the descriptor is released
// whatever it returns. 0, or the error number (EINTR is no failure).
int CloseWithoutRetry(int fd);

// Writes text to standard error, unbuffered; a failure is ignored.
void WriteDiagnostic(std::string_view text);

// "Runtime error 003 at 0002:0002." and CR LF, made without allocating, so
// that it can report memory running out.
struct RunErrorReport {
  static constexpr std::size_t kLength = 33;
  std::array<char, kLength> text;
  std::string_view View() const { return {text.data(), text.size()}; }
};
RunErrorReport FormatRunErrorReport(int code, Place place);

// Stops the run with the error report when code is not 0.
void Strict(int code, Place place);

[[noreturn]] void RunErrorStop(int code, Place place);

// A system call that failed for want of memory stops the run even where its
// failure would otherwise be quiet: passing over a file for that reason
// could give a wrong answer.
void StopIfOutOfMemory(int errnum);

// Normal end: standard output is written out (strictly) and the run ends.
[[noreturn]] void EndRun(int status);

}  // namespace morlent
