// What the run's start and end take from each system; only the run's own
// files use it.
#pragma once

namespace morlent {

// Takes over the interrupt and the other signals or error modes of StartUp.
void TakeOverSystemHandlers();

// Whether a keyboard interrupt has come in.
bool InterruptArrived();

// Ends the process at once. What TakeOverSystemHandlers took is given back
// first where it would outlive the process (the Windows error mode); a POSIX
// signal handler ends with the process.
[[noreturn]] void ExitProcessNow(int status);

}  // namespace morlent
