#include <algorithm>

#include "platform/file_name.h"

namespace morlent {

const std::string_view kTypedDirSeparators = "/\\";
const std::string_view kSystemDirSeparators = "/";

std::string SystemPath(std::string_view typed) {
  std::string path(typed);
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

}  // namespace morlent
