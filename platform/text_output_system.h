// What text output takes from each system; only its own files use it.
#pragma once

#include "platform/text_output.h"

namespace morlent {

// What the file is, asked of the system. A file without a handle counts as
// a character device: it holds nothing, so the failure shows at the step
// that wrote.
FileKind AskFileKind(const TextFile& file);

// A write that stored nothing although it did not fail.
inline constexpr int kNothingTaken = -1;

// Writes all of text to the file's handle: 0, the error code of the write
// that failed, or kNothingTaken.
int WriteWhole(TextFile& file, std::string_view text);

}  // namespace morlent
