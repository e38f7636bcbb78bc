// File names: the split of a name into directory, name and extension, and the
// spelling of a typed path that is handed to the system.
#pragma once

#include <string>
#include <string_view>

namespace morlent {

// The bytes that end a directory in a path as typed: "/" and "\" on Linux,
// where batch jobs from DOS still write "\"; those and ":" on Windows.
extern const std::string_view kTypedDirSeparators;

// The bytes that end a directory in a system path: "/" on Linux, where any
// other byte may stand in a name; "\", "/" and ":" on Windows.
extern const std::string_view kSystemDirSeparators;

// Views into the path that was split.
struct FileNameParts {
  std::string_view dir;   // up to and including the last system separator
  std::string_view name;  // up to the last dot after dir
  std::string_view ext;   // from that dot, included, to the end
};

FileNameParts SplitFileName(std::string_view path);

// Whether name ends with ".db", in any letter case: the table file's own
// extension.
bool EndsWithDb(std::string_view name);

// The typed path as the system's calls take it: on Linux "\" becomes "/".
std::string SystemPath(std::string_view typed);

// Whether two characters of file names are the same to the system's names:
// ASCII letter case ignored on Linux; on Windows letter case ignored as the
// file system ignores it (CAFÉ is Café). A byte kept apart (kKeptByteBase
// plus the byte) is only itself.
bool SameNameCharacter(char32_t a, char32_t b);

// What a system path leads to, links followed, seen without opening it (a
// FIFO or a device is never touched).
struct PathLook {
  bool regularFile = false;  // it exists and is a regular file
  long long size = 0;        // of that file
};
PathLook LookAtPath(const std::string& path);

// Whether two folders, system paths (the current directory when empty),
// are one folder however each is spelt; false when either cannot be seen.
bool SameFolder(const std::string& a, const std::string& b);

}  // namespace morlent
