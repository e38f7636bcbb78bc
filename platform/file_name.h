// File names: the split of a name into directory, name and extension, and the
// spelling of a typed path that is handed to the system.
#pragma once

#include <optional>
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

// The last component of a system path as the system makes a file of it:
// on Windows its trailing dots and blanks dropped, unless the path is in
// the \\?\ form.
std::string_view NameAsMade(std::string_view path);

// Whether a system path names a stream of a file (CUST.db:x, a colon after
// the drive) where the system has streams (Windows): no DOS name held one,
// and the stream is the file's own data. A device with its colon (NUL:,
// COM1:), which DOS took, is no stream. separators are the system's.
bool NamesAStream(std::string_view path, std::string_view separators = kSystemDirSeparators);

// The run's own descriptor a system path names, where the system names
// them by path (kNamesOwnDescriptors): /dev/stdin, /dev/stdout, /dev/stderr,
// /dev/fd/N, /proc/self/fd/N. None for any other path.
std::optional<int> OwnDescriptorNamed(std::string_view path);

}  // namespace morlent
