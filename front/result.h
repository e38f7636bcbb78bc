// The one output of a lookup: the result line naming the extension of the
// matching index file, or ".X00", then CR LF.
#pragma once

#include <string>
#include <string_view>

namespace morlent {

inline constexpr std::string_view kNoIndexExtension = ".X00";

// Creates or empties resultFile, a system path (standard output when empty),
// and writes the line for extension, that of the index file found (empty
// when none was). Every step is strict.
void WriteResult(std::string_view extension, const std::string& resultFile);

}  // namespace morlent
