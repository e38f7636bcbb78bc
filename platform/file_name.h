// File names: the split of a name into directory, name and extension, and the
// spelling of a typed path that is handed to the system.
#pragma once

#include <string>
#include <string_view>

namespace morlent {

// Views into the path that was split.
struct FileNameParts {
  std::string_view dir;   // up to and including the last "/"
  std::string_view name;  // up to the first dot after dir
  std::string_view ext;   // from that dot, included, to the end
};

FileNameParts SplitFileName(std::string_view path);

// Typed paths may separate directories with "\" as well as "/"; the system
// only knows "/".
std::string SystemPath(std::string_view typed);

}  // namespace morlent
