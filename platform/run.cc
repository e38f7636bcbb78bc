#include "platform/run.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <new>
#include <utility>

#include "platform/calls.h"
#include "platform/error_codes.h"
#include "platform/text_output.h"

namespace morlent {

namespace {

bool ending = false;   // an interrupt that comes in while the run ends is ignored
bool judging = false;  // a held file is being judged for a report: a stop meanwhile writes none

void OnOutOfMemory() { RunErrorStop(kOutOfMemory, Place::OutOfMemory); }

// An interrupted run ends at once: it never waits for a reader of standard
// output (a full pipe, a stopped terminal).
[[noreturn]] void EndAtInterrupt() {
  ending = true;  // a second interrupt, from the flush below, is ignored
  FlushTextWithoutWaiting(StandardOutput());
  platform::ExitProcessNow(kInterruptStatus);
}

// Whether a standard file may take the report of a stop with code: a held
// file only once it is known to be no regular file, or its judge has
// released it, which needs memory.
bool MayTakeReport(TextFile& file, int code) {
  if (!file.held) {
    return true;
  }
  if (judging) {
    return false;
  }
  // Telling what the file is needs no memory; judging it against the
  // table's files does.
  judging = true;
  bool held = DescribeHeldFile(file);
  judging = false;
  if (!held) {
    return true;
  }
  if (!file.judge || code == kOutOfMemory) {
    return false;
  }
  // The judge is taken out of the file while it runs, since it may let
  // the file go; a file left held keeps it.
  std::function<bool(TextFile&)> judge = std::move(file.judge);
  file.judge = {};
  judging = true;
  bool released = judge(file);
  judging = false;
  if (file.held) {
    file.judge = std::move(judge);
  }
  return released;
}

}  // namespace

void StartUp() {
  ending = false;
  judging = false;
  int unsafe = TakeStandardFiles();
  platform::TakeOverHandlers();
  std::set_new_handler(OnOutOfMemory);
  StopOnFailure(unsafe, Place::StartUp);
}

void CheckInterrupt() {
  if (!ending && platform::InterruptArrived()) {
    EndAtInterrupt();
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

void StopOnFailure(int code, Place place) {
  if (code != 0) {
    RunErrorStop(code, place);
  }
}

void RunErrorStop(int code, Place place) {
  ending = true;
  (void)FlushText(StandardOutput());
  RunErrorReport report = FormatRunErrorReport(code, place);
  // What was held for standard error (the trace) goes out first, where it
  // may.
  if (!StandardError().heldText.empty()) {
    (void)MayTakeReport(StandardError(), code);
  }
  // The report goes to standard output past its buffer; where that cannot
  // take it, or may be a file the run must not write, standard error does.
  if (!MayTakeReport(StandardOutput(), code) ||
      WriteUnbuffered(StandardOutput(), report.View()) != 0) {
    if (MayTakeReport(StandardError(), code)) {
      (void)WriteUnbuffered(StandardError(), report.View());
    }
  }
  platform::ExitProcessNow(code);
}

void StopIfOutOfResources(int code) {
  if (code == kOutOfMemory) {
    RunErrorStop(kOutOfMemory, Place::OutOfMemory);
  }
  if (code == kTooManyOpenFiles) {
    RunErrorStop(kTooManyOpenFiles, Place::OutOfDescriptors);
  }
}

void EndRun(int status) {
  // Closed and its close checked: a file system may keep a write's failure
  // until then (a network quota, a FUSE flush), and text that never reached
  // its file must not end with 0. A report then goes to standard error.
  TextFile& output = StandardOutput();
  StopOnFailure(FlushText(output), Place::StandardOutputFlush);
  if (output.handedOver && output.handle != kNoHandle) {
    StopOnFailure(platform::CloseHandle(output.handle, Direction::Writing),
                  Place::StandardOutputFlush);
  }
  ending = true;
  platform::ExitProcessNow(status);
}

}  // namespace morlent
