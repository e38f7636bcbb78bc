#include "platform/file_name.h"

namespace morlent {

// A drive letter ends a directory too, so that C:CUST lists and opens the
// files of the current directory of drive C: alike.
const std::string_view kTypedDirSeparators = "\\/:";
const std::string_view kSystemDirSeparators = "\\/:";

std::string SystemPath(std::string_view typed) { return std::string(typed); }

}  // namespace morlent
