// The run itself: start-up, the keyboard interrupt, and every way a run ends
// (normal end, run-time error stop, interrupt), with the error report.
#pragma once

#include <cerrno>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace morlent {

// Where a strict step failed, printed as the place of a run-time error report
// (high half, a colon, low half, in hexadecimal).
enum class Place : std::uint32_t {
  StandardOutputFlush = 0x00010001,
  UsageLine = 0x00020001,
  ResultCreate = 0x00020002,
  ResultLineEnd = 0x00020003,
  ResultClose = 0x00020004,
  InformationText = 0x00020005,
  CandidateClose = 0x00030001,
};

inline constexpr int kInterruptStatus = 255;

// Reopens closed standard descriptors on /dev/null, takes over SIGINT and
// SIGXFSZ, and keeps the arguments for the command tail.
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

// Writes text to standard error, unbuffered; a failure is ignored.
void WriteDiagnostic(std::string_view text);

// "Runtime error 003 at 0002:0002." and CR LF.
std::string FormatRunErrorReport(int code, Place place);

// Stops the run with the error report when code is not 0.
void Strict(int code, Place place);

[[noreturn]] void RunErrorStop(int code, Place place);

// Normal end: standard output is written out (strictly) and the run ends.
[[noreturn]] void EndRun(int status);

}  // namespace morlent
