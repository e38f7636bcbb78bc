#include "platform/file_name.h"

namespace morlent {

FileNameParts SplitFileName(std::string_view path) {
  std::size_t sep = path.find_last_of(kSystemDirSeparators);
  std::size_t nameStart = sep == std::string_view::npos ? 0 : sep + 1;
  std::size_t dot = path.find('.', nameStart);
  if (dot == std::string_view::npos) {
    dot = path.size();
  }
  return {path.substr(0, nameStart), path.substr(nameStart, dot - nameStart), path.substr(dot)};
}

}  // namespace morlent
