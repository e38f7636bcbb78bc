// The index file search: the table's candidate index files, in directory
// order, each checked until one passes.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "front/command_line.h"
#include "index/header_block.h"

namespace morlent {

// ".X", a character above "F" and one more: four characters in all. ext is
// taken as upper-cased.
bool IsCandidateExtension(std::string_view ext);

// What the search did with one listed entry of the table.
struct SearchStep {
  std::string_view name;  // as on disk
  bool candidate = false;
  bool ordinaryFile = true;                    // false: a candidate that is no regular file
  const HeaderJudgement* judgement = nullptr;  // set for a candidate that was checked
  // The closing step, after the last entry: the status of the directory
  // search (0 when a candidate passed).
  bool last = false;
  int status = 0;
};
using SearchTrace = std::function<void(const SearchStep&)>;

// The name of the first candidate in directory order that passes the check,
// upper-cased; empty when none does. trace, when given, sees every entry up
// to that one, then a closing step.
std::string FindIndexFile(const LookupArgs& args, const SearchTrace& trace = {});

}  // namespace morlent
