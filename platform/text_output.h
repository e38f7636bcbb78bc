// Text output to the result file and to standard output. Each file holds 128
// bytes: a character device gets its text at every line end, anything else
// when the buffer is full and at close. Every call returns an error code, 0
// on success, for the caller to test strictly.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/handle.h"

namespace morlent {

inline constexpr std::size_t kTextBufferSize = 128;

enum class FileKind { NotAskedYet, CharacterDevice, DiskFile, Other };

struct TextFile {
  SystemHandle handle = kNoHandle;
  FileKind kind = FileKind::NotAskedYet;
  std::size_t used = 0;
  std::array<char, kTextBufferSize> buffer{};
};

// Standard output, never closed; no handle when it was closed at start.
TextFile& StandardOutput();

// Standard error, for what is said besides the job; never buffered.
TextFile& StandardError();

// Creates the file, or empties an existing one; path is a system path.
// A FIFO blocks here until it has a reader.
int CreateText(TextFile& file, const std::string& path);

// Writes text, with no blanks added.
int WriteText(TextFile& file, std::string_view text);

// Ends a line with CR LF.
int EndLine(TextFile& file);

// Writes text and ends the line; the first failure of the two is returned.
int WriteLine(TextFile& file, std::string_view text);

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
// console (as cmd's "type" shows it), else in UTF-8.
int WriteForPeople(TextFile& file, std::string_view utf8);

// Writes out what is held and closes the file.
int CloseText(TextFile& file);

// The line end of text for people (--help, the trace): LF on POSIX, CR LF
// on Windows. The result line always ends with CR LF.
extern const std::string_view kTextLineEnd;

}  // namespace morlent
