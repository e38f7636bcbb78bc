// Text output to the result file, standard output and standard error. Each
// file holds up to 128 bytes, written out when the buffer is full, at a
// DOS line end (CR LF) on a character device, and at close. Two kinds of
// line: a DOS line, ended with CR LF on every system (the result line and
// the usage line), and a system line, ended as the system's text files end
// theirs (the help text, the trace). Every call returns an error code, 0 on
// success, for the caller to test.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "platform/system.h"

namespace morlent {

inline constexpr std::size_t kTextBufferSize = 128;

struct TextFile {
  SystemHandle handle = kNoHandle;
  FileKind kind = FileKind::NotAskedYet;
  std::size_t used = 0;
  std::array<char, kTextBufferSize> buffer{};
  bool handedOver = false;  // text was handed to the system's writes
  // A standard file that may be a file the run must not write, until it is
  // known to be none: what is written to it meanwhile is held in heldText,
  // and no report goes to it. It is asked what it is at its first byte (one
  // that is no regular file takes text at once), or when it is judged.
  bool held = false;
  bool described = false;
  int describeFailure = 0;  // the code of a description that failed
  OpenFileFacts facts{};    // of a held file, once described
  std::string heldText{};
  // Asked before a report goes to a held file, by the layer that knows the
  // files the run must not write: it releases the file (ReleaseHeldFile)
  // when it is none of them, gives it up (GiveUpFile) when it is one, and
  // leaves it held when that cannot be told; whether it was released.
  std::function<bool(TextFile&)> judge{};
};

// Takes the standard files as the run found them, at start-up: a standard
// output closed at start gets no handle, so that the failure shows at the
// step that writes (on POSIX a closed 0, 1 or 2 is also opened on
// /dev/null, so that no file the run opens takes its number). The code of
// the failure to do so, or 0.
int TakeStandardFiles();

// Standard output, never closed.
TextFile& StandardOutput();

// Standard error, for what is said besides the job; never buffered.
TextFile& StandardError();

// Holds file (a standard file), which could be a file the run must not
// write, until it is released or given up, with judge to ask before a
// report goes to it.
void HoldFile(TextFile& file, std::function<bool(TextFile&)> judge);

// Asks the system what a held file is now: one that is no regular file (a
// terminal, a pipe, a device) is released; memory or descriptors running
// out stop the run. Whether it is still held.
bool DescribeHeldFile(TextFile& file);

// Writes out what was held for file, and lets it take text from now on.
void ReleaseHeldFile(TextFile& file);

// Nothing more goes to file, the run-time error report included (it goes
// to standard error then, or nowhere): for a standard file the run must
// not write. What it holds is dropped; it is not closed.
void GiveUpFile(TextFile& file);

// Writes text, with no blanks added.
int WriteText(TextFile& file, std::string_view text);

// Ends a DOS line with CR LF; a character device then gets what is held.
int EndDosLine(TextFile& file);

// Writes text and ends the DOS line; the first failure of the two is
// returned.
int WriteDosLine(TextFile& file, std::string_view text);

// Writes out what is held. Held text is dropped on failure, and once it has
// been handed to the system it is never handed over again.
int FlushText(TextFile& file);

// Writes out what is held only to a disk file, where a write never waits
// for a reader; what is held for a pipe, a terminal or any other device is
// dropped. For a run that must end at once.
void FlushTextWithoutWaiting(TextFile& file);

// Writes text at once, past the buffer.
int WriteUnbuffered(TextFile& file, std::string_view text);

// Writes UTF-8 text for people to read, at once, past the buffer: on POSIX
// as it is; on Windows a console takes it as wide characters, and a file
// or pipe gets it in the console's output code page when the run has a
// console (as cmd's "type" shows it), else in codePage, the lookup's (0 or
// 65001: UTF-8). A character that page lacks is written as \ooo, byte by
// byte of its UTF-8, never as a look-alike.
int WriteForPeople(TextFile& file, std::string_view utf8, int codePage);

// Writes out what is held and closes the file.
int CloseText(TextFile& file);

}  // namespace morlent
