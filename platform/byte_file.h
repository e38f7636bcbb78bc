// Quiet, read-only byte access to candidate index files. A failing open or
// read never stops the run: it leaves its code as the pending failure, a later
// one replacing an earlier one, for the caller to take once.
#pragma once

#include <cstddef>
#include <span>
#include <string>

#include "platform/dir_search.h"
#include "platform/handle.h"

namespace morlent {

struct ByteFile {
  SystemHandle handle = kNoHandle;
  int pendingFailure = 0;
};

// Opens a listed file for reading only, where it was listed and by the exact
// name the listing gave, and only when it is a regular file: opening a FIFO
// or a device is already a side effect (a writer released, a tape rewound).
// An entry listed as a regular file is opened without following a link; a
// link put in its place since, and any other entry (a link, or one of a file
// system that gives no types), is looked at first and opened only when it
// leads to a regular file. False, with nothing opened, when the entry
// is no regular file; otherwise a failure is left pending. The open never
// blocks, so that a FIFO swapped in cannot hang the search.
bool OpenListedFile(ByteFile& file, const ListedFile& listed);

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
