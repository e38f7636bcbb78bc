#include "platform/run.h"
#include "platform/run_system.h"
#include "platform/win32_call.h"

namespace morlent {

namespace {

volatile LONG interruptPending = 0;
HANDLE mainThread = nullptr;
UINT savedErrorMode = 0;
bool handlerTaken = false;

// How long the run has, after Ctrl-C, to end itself at its next step before
// the handler ends it.
constexpr DWORD kInterruptGraceMs = 1000;

// Runs on a thread of its own: marks the interrupt, wakes the main thread
// from a call that blocks, and ends the run if it has not ended by then.
BOOL WINAPI OnConsoleControl(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) {
    return FALSE;
  }
  InterlockedExchange(&interruptPending, 1);
  if (mainThread != nullptr) {
    CancelSynchronousIo(mainThread);
  }
  Sleep(kInterruptGraceMs);
  ExitProcess(kInterruptStatus);
}

}  // namespace

void TakeOverSystemHandlers() {
  // A drive that is not ready fails the call instead of asking the user.
  savedErrorMode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &mainThread, 0,
                  FALSE, DUPLICATE_SAME_ACCESS);
  handlerTaken = SetConsoleCtrlHandler(OnConsoleControl, TRUE) != FALSE;
}

bool InterruptArrived() { return interruptPending != 0; }

void ExitProcessNow(int status) {
  if (handlerTaken) {
    SetConsoleCtrlHandler(OnConsoleControl, FALSE);
    handlerTaken = false;
  }
  SetErrorMode(savedErrorMode);
  ExitProcess(static_cast<UINT>(status));
}

}  // namespace morlent
