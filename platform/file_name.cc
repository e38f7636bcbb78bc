#include "platform/file_name.h"

#include "platform/code_page.h"
#include "platform/run.h"

namespace morlent {

FileNameParts SplitFileName(std::string_view path, std::string_view separators) {
  std::size_t sep = path.find_last_of(separators);
  std::size_t nameStart = sep == std::string_view::npos ? 0 : sep + 1;
  // The extension begins at the last dot, so that a name may hold dots
  // (cust.v2.XG1 is an index file of the table cust.v2).
  std::size_t dot = path.rfind('.');
  if (dot == std::string_view::npos || dot < nameStart) {
    dot = path.size();
  }
  return {path.substr(0, nameStart), path.substr(nameStart, dot - nameStart), path.substr(dot)};
}

std::string SystemPath(std::string_view typed) {
  // A typed separator the system does not take becomes the system's own.
  std::string path(typed);
  for (char& c : path) {
    if (kTypedDirSeparators.find(c) != std::string_view::npos &&
        kSystemDirSeparators.find(c) == std::string_view::npos) {
      c = kSystemDirSeparators.front();
    }
  }
  return path;
}

PathLook LookAtSystemPath(const std::string& path) {
  PathLook look;
  int code = TheSystem().lookAtPath(path, look);
  CheckInterrupt();
  StopIfOutOfResources(code);
  return look;
}

PathLook LookAtSystemWriteTarget(const std::string& path, std::string& target) {
  PathLook look;
  int code = TheSystem().lookAtWriteTarget(path, target, look);
  CheckInterrupt();
  StopIfOutOfResources(code);
  return look;
}

}  // namespace morlent
