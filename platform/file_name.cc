#include "platform/file_name.h"

#include <algorithm>

namespace morlent {

FileNameParts SplitFileName(std::string_view path) {
  std::size_t slash = path.rfind('/');
  std::size_t nameStart = slash == std::string_view::npos ? 0 : slash + 1;
  std::size_t dot = path.find('.', nameStart);
  if (dot == std::string_view::npos) {
    dot = path.size();
  }
  return {path.substr(0, nameStart), path.substr(nameStart, dot - nameStart), path.substr(dot)};
}

std::string SystemPath(std::string_view typed) {
  std::string path(typed);
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

}  // namespace morlent
