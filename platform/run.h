// The run itself: start-up, the keyboard interrupt, and every way a run ends:
// the normal end, a stop with the run-time error report, the end at an
// interrupt. "End" is any of them, "stop" the one with a report; only the
// system's own call exits the process.
//
// The run and text output call each other, on purpose: every end writes out
// what is held for standard output, and every write of text output must end
// the run when Ctrl-C came in while it waited.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "platform/report_places.h"

namespace morlent {

// Takes the standard files and the system's handlers over for the run
// (System::takeOverHandlers), and stops the run with code 8 when memory runs
// out. A closed standard file that cannot be made safe stops it at once.
void StartUp();

// Ends the run at once, with exit status 255, when a keyboard interrupt has
// come in. The caller layer (calls.h) calls it after every system call
// that can wait.
void CheckInterrupt();

// "Runtime error 003 at 0002:0002." and CR LF, made without allocating, so
// that it can report memory running out.
struct RunErrorReport {
  static constexpr std::size_t kLength = 33;
  std::array<char, kLength> text;
  std::string_view View() const { return {text.data(), text.size()}; }
};
RunErrorReport FormatRunErrorReport(int code, Place place);

// A strict step: stops the run with the error report when code is not 0.
void StopOnFailure(int code, Place place);

[[noreturn]] void RunErrorStop(int code, Place place);

// A system call that failed for want of memory (code 8) or of descriptors
// (code 4) stops the run even where its failure would otherwise be quiet:
// it says nothing of the file, and passing the file over for it could give
// a wrong answer reported as success.
void StopIfOutOfResources(int code);

// Normal end: standard output is written out and, when it took text,
// closed (both strictly: a failure ends the run with its code, the report
// on standard error), and the run ends.
[[noreturn]] void EndRun(int status);

}  // namespace morlent
