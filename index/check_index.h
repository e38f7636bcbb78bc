// The check of one candidate index file: read its header block, judge it.
#pragma once

#include <string>
#include <string_view>

#include "index/header_block.h"
#include "platform/system.h"

namespace morlent {

// The verdict on a listed file whose open or read failed with the code
// failure: gone when it is no longer there (file or path not found); in use
// when another program holds it (a sharing or a lock violation); else
// unknownVerdict (CannotOpen or CannotRead), since an I/O or network failure
// or a denied access says nothing of what the file holds.
Verdict FailureVerdict(int failure, Verdict unknownVerdict);

// Reads the header block of the listed file (read only) and judges whether
// it was built under indexLabel for sortOrder. A file that cannot be opened
// or read, or is no regular file, is rejected quietly; only its open can
// say that it has gone. A failing close is handed back (closeFailure), for
// the caller to stop the run.
IndexFileJudgement CheckIndexFile(const ListedFile& listed, std::string_view sortOrder,
                                  std::string_view indexLabel, LeadBytes leadBytes = nullptr);

}  // namespace morlent
