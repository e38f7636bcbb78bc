/*
 * Spells typed paths for POSIX calls and asks stat what a path or folder is, links followed. Each
 * stat runs through RetryOnInterrupt, so a signal that does not end the run is no failed look.
 */
#include <sys/stat.h>

#include <algorithm>

#include "platform/ascii.h"
#include "platform/file_name.h"
#include "platform/posix_call.h"

namespace morlent {

const std::string_view kTypedDirSeparators = "/\\";
const std::string_view kSystemDirSeparators = "/";

std::string SystemPath(std::string_view typed) {
  std::string path(typed);
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

bool SameNameCharacter(char32_t a, char32_t b) { return UpperCaseAscii(a) == UpperCaseAscii(b); }

PathLook LookAtPath(const std::string& path) {
  struct stat info {};
  if (RetryOnInterrupt([&] { return stat(path.c_str(), &info); }) == -1) {
    // Only memory or descriptors running out stop the run; after any other failure the path counts
    // as nothing regular.
    StopIfOutOfResources(LastErrorCode(Direction::Writing));
    return {};
  }
  return {.regularFile = S_ISREG(info.st_mode), .size = static_cast<long long>(info.st_size)};
}

bool SameFolder(const std::string& a, const std::string& b) {
  struct stat first {};
  struct stat second {};
  auto look = [](const std::string& dir, struct stat& info) {
    return RetryOnInterrupt([&] { return stat(dir.empty() ? "." : dir.c_str(), &info); }) == 0;
  };
  // Inode numbers repeat across file systems, so the device must match too; a folder that cannot
  // be seen equals none.
  return look(a, first) && look(b, second) && first.st_dev == second.st_dev &&
         first.st_ino == second.st_ino;
}

}  // namespace morlent
