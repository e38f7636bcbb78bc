// The check of one candidate index file: read its header block, judge it.
#pragma once

#include <string>
#include <string_view>

#include "index/header_block.h"
#include "platform/system.h"

namespace morlent {

// The verdict on a file whose open or read failed with failure: in use
// when another program holds it (a sharing or a lock violation), otherwise
// otherwise.
Verdict FailureVerdict(int failure, Verdict otherwise);

// Reads the header block of the listed file (read only) and judges whether
// it was built under indexLabel for sortOrder. A file that cannot be opened
// or read, or is no regular file, is rejected quietly; a failing close is
// handed back (closeFailure), for the caller to stop the run.
IndexFileJudgement CheckIndexFile(const ListedFile& listed, std::string_view sortOrder,
                                  std::string_view indexLabel, LeadBytes leadBytes = nullptr);

}  // namespace morlent
