// The check of one candidate index file: read its header block, judge it.
#pragma once

#include <string>
#include <string_view>

#include "front/command_line.h"
#include "index/header_block.h"

namespace morlent {

// Reads the header block of the file at path (read only) and judges it. A
// file that cannot be opened or read is rejected quietly; a failing close
// stops the run.
HeaderJudgement ExamineIndexFile(const std::string& path, std::string_view sortOrder,
                                 std::string_view indexLabel);

// True when the file at path was built under args.IndexLabel for args.SortOrder.
bool CheckIndexFile(const std::string& path, const LookupArgs& args);

}  // namespace morlent
