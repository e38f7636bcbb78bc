// File names: the split of a name into directory, name and extension, and the
// spelling of a typed path that is handed to the system.
#pragma once

#include <string>
#include <string_view>

#include "platform/system.h"

namespace morlent {

// Views into the path that was split.
struct FileNameParts {
  std::string_view dir;   // up to and including the last separator
  std::string_view name;  // up to the last dot after dir
  std::string_view ext;   // from that dot, included, to the end
};

// Split at the last of separators (a system path's, or a typed path's).
FileNameParts SplitFileName(std::string_view path,
                            std::string_view separators = kSystemDirSeparators);

// The typed path as the system's calls take it: on Linux "\" becomes "/".
std::string SystemPath(std::string_view typed);

// What a system path leads to (System::lookAtPath), memory or descriptors running
// out stopping the run; nothing regular when it cannot be seen.
PathLook LookAtSystemPath(const std::string& path);

// Where a write to a system path would land, in target, and what is there
// (System::lookAtWriteTarget), with the same policy.
PathLook LookAtSystemWriteTarget(const std::string& path, std::string& target);

}  // namespace morlent
