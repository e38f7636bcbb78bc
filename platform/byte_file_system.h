// What byte-file access takes from each system; only its own files use it.
#pragma once

#include <cstddef>

#include "platform/byte_file.h"

namespace morlent {

// Leaves the code of the call that failed last pending; memory or
// descriptors running out stop the run.
void KeepFailure(ByteFile& file);

// The size of the open file when it is a regular file, else -1.
long long OpenRegularFileSize(ByteFile& file);

// One read of up to size bytes: how many came (0 at the end of the file), or
// -1 with the failure left pending.
long long ReadOnce(ByteFile& file, unsigned char* data, std::size_t size);

}  // namespace morlent
