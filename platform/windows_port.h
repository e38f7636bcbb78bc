// What only Windows gives the program, beside the primitives both systems
// share (system.h): the console's text and code pages, names compared as
// its file systems compare them, the folder made one absolute path, the
// long form of an 8.3 name, the command line as one string. POSIX has no
// such port: the caller layer (calls.h) then does what a POSIX system
// does (ASCII case, the bytes as typed, the arguments as split).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/system.h"

namespace morlent {

// How one of the system's code pages writes a character: the most bytes
// one takes (0 where the system has no such page) and, for a page of two,
// which bytes lead one (256 flags).
struct SystemPageShape {
  int maxBytes = 0;
  std::array<std::uint8_t, 256> leadBytes{};
};

struct WindowsPort {
  // Whether two characters of file names are the same to the file system,
  // which ignores letter case as it does (CAFÉ is Café). A byte kept apart
  // (kKeptByteBase plus the byte) is only itself.
  bool (*sameNameCharacter)(char32_t a, char32_t b);

  // The code page typed text is compared in when none is named: the
  // console's input code page (what chcp set, the one cmd read the batch
  // file in) when the run has a console, else the OEM code page.
  int (*codePage)();

  // The OEM code page, the one DOS programs wrote text in.
  int (*oemCodePage)();

  SystemPageShape (*shapeOfPage)(int codePage);

  // utf8 written in the code page codePage; none when the system has no
  // such page or the page lacks a character (no best fit, no default
  // character stands in for one).
  std::optional<std::string> (*encode)(std::string_view utf8, int codePage);

  // bytes read in the code page codePage; none when the system has no such
  // page or they are no text of it.
  std::optional<std::u32string> (*decode)(std::string_view bytes, int codePage);

  // The code page text for people goes out in to a file or a pipe: the
  // console's output page when the run has a console (as cmd's "type"
  // shows it), else lookupPage.
  int (*peoplesCodePage)(int lookupPage);

  // The whole command line, in UTF-8.
  std::string (*commandLine)();

  // Writes utf8 to handle when it is a console, as wide characters so that
  // every letter shows as itself; none when it is no console. A console
  // that takes none of it has failed.
  std::optional<int> (*writeToConsole)(SystemHandle handle, std::string_view utf8);

  // The folder dir (the current directory when empty) as one absolute
  // path, so that the folder that is listed is the one whose files are
  // opened; dir itself when the system cannot make it one.
  std::string (*listingPath)(const std::string& dir);

  // path with every short name in it (CUSTOM~1.DB) made the long one; none
  // when there is no such file.
  std::optional<std::string> (*longFilePath)(const std::string& path);
};

// The port of the system this program was built for: none on POSIX.
extern const WindowsPort* const kHostWindowsPort;

// The port the run calls through: kHostWindowsPort unless a test set its
// own, or none.
const WindowsPort* TheWindowsPort();
void UseWindowsPort(const WindowsPort* port);

}  // namespace morlent
