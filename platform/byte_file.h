// Quiet, read-only byte access to candidate index files. A failing open or
// read never stops the run: it leaves its code as the pending failure, a later
// one replacing an earlier one, for the caller to take once.
#pragma once

#include <cstddef>
#include <span>
#include <string>

#include "platform/handle.h"

namespace morlent {

struct ByteFile {
  SystemHandle handle = kNoHandle;
  int pendingFailure = 0;
};

// Opens for reading only, without blocking, so that a FIFO named like an
// index cannot hang the search; path is a system path.
void OpenByteFile(ByteFile& file, const std::string& path);

bool IsOpen(const ByteFile& file);

// The size of the open file when it is a regular file, -1 when it is anything
// else (a directory, a device, a FIFO): such a file is never read, since
// reading a device can take data from it.
long long RegularFileSize(ByteFile& file);

// Reads up to buffer.size() bytes from the current offset and returns how
// many came; fewer than asked leaves 100 pending.
std::size_t ReadBytes(ByteFile& file, std::span<unsigned char> buffer);

// The pending failure code, which is then cleared.
int TakeFailure(ByteFile& file);

// Closes an open file; returns the error code for a strict test.
int CloseByteFile(ByteFile& file);

}  // namespace morlent
