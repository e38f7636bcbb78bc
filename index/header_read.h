// The one read of a candidate index file: its header block, read only and
// quietly. A failing open or read never stops the run (memory or
// descriptors running out aside): it is handed back, for the file to be
// passed over.
#pragma once

#include <cstddef>
#include <optional>
#include <span>

#include "platform/system.h"

namespace morlent {

enum class BlockRead {
  NotRegularFile,  // no regular file, now or when it was opened: never read
  CannotOpen,
  CannotRead,
  Read,  // got bytes of the block came: none when the file is shorter
};

struct HeaderBlockRead {
  BlockRead outcome = BlockRead::NotRegularFile;
  int failure = 0;                // the code of the open or the read that failed
  std::size_t got = 0;            // for Read
  int closeFailure = 0;           // the close's code: a strict step, for the caller
  std::optional<long long> size;  // of the regular file opened
};

// Opens the listed file (System::openListedFile) and, when it is a regular
// file of block.size() bytes or more, reads them into block in one go; a
// file that ends before them changed meanwhile, and its read fails with
// code 161. Only a regular file is read: another file could have been put
// in the listed one's place, and a read of a device takes data away from
// whoever else reads it. The size of the file opened comes with it.
HeaderBlockRead ReadHeaderBlock(const ListedFile& listed, std::span<unsigned char> block);

}  // namespace morlent
