#include "platform/file_name.h"

#include "platform/ascii.h"

namespace morlent {

bool EndsWithDb(std::string_view name) {
  if (name.size() < 3) {
    return false;
  }
  std::string end(name.substr(name.size() - 3));
  UpperCaseAscii(end);
  return end == ".DB";
}

FileNameParts SplitFileName(std::string_view path) {
  std::size_t sep = path.find_last_of(kSystemDirSeparators);
  std::size_t nameStart = sep == std::string_view::npos ? 0 : sep + 1;
  // The extension begins at the last dot, so that a name may hold dots
  // (cust.v2.XG1 is an index file of the table cust.v2).
  std::size_t dot = path.rfind('.');
  if (dot == std::string_view::npos || dot < nameStart) {
    dot = path.size();
  }
  return {path.substr(0, nameStart), path.substr(nameStart, dot - nameStart), path.substr(dot)};
}

}  // namespace morlent
