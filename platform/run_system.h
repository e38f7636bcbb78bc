// What the run's start and end take from each system; only the run's own
// files use it.
#pragma once

namespace morlent {

// Takes over the interrupt and the other signals or error modes of StartUp.
void TakeOverSystemHandlers();

// Whether a keyboard interrupt has come in.
bool InterruptArrived();

// Gives back what TakeOverSystemHandlers took and ends the process at once.
[[noreturn]] void ExitProcessNow(int status);

}  // namespace morlent
