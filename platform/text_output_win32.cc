/*
 * Carries text output to Win32 handles. The two standard files are function statics, so a handle
 * is looked up at the first use and kept; TakeStandardFiles merely forces that lookup early. Bytes
 * leave through WriteWhole, which loops until the system has taken the whole text. WriteForPeople
 * goes past the buffer, as UTF-16 to a console and otherwise re-encoded through WriteUnbuffered.
 */
#include "platform/char_set.h"
#include "platform/code_page.h"
#include "platform/error_codes.h"
#include "platform/run.h"
#include "platform/text_output_system.h"
#include "platform/win32_call.h"

namespace morlent {

const std::string_view kSystemLineEnd = "\r\n";

namespace {

// A standard handle the process was started without is no handle: the
// failure then shows at the step that writes, as on a closed descriptor.
SystemHandle StandardHandle(DWORD which) {
  HANDLE handle = GetStdHandle(which);
  if (handle == INVALID_HANDLE_VALUE || handle == nullptr) {
    return kNoHandle;
  }
  // GetFileType gives FILE_TYPE_UNKNOWN both on failure and for a valid handle of unknown type.
  // The last error tells them apart, so an older one must be cleared first.
  SetLastError(NO_ERROR);
  if (GetFileType(handle) == FILE_TYPE_UNKNOWN && GetLastError() != NO_ERROR) {
    return kNoHandle;
  }
  return FromHandle(handle);
}

}  // namespace

void TakeStandardFiles() {
  (void)StandardOutput();
  (void)StandardError();
}

TextFile& StandardOutput() {
  static TextFile output{.handle = StandardHandle(STD_OUTPUT_HANDLE)};
  return output;
}

TextFile& StandardError() {
  static TextFile error{.handle = StandardHandle(STD_ERROR_HANDLE)};
  return error;
}

FileKind AskFileKind(const TextFile& file) {
  if (file.handle == kNoHandle) {
    return FileKind::CharacterDevice;
  }
  switch (GetFileType(AsHandle(file.handle))) {
    case FILE_TYPE_CHAR:
      return FileKind::CharacterDevice;
    case FILE_TYPE_DISK:
      return FileKind::DiskFile;
    // Pipes land here, and so does a handle whose type cannot be asked.
    default:
      return FileKind::Other;
  }
}

int CreateText(TextFile& file, const std::string& path) {
  // Opened and then emptied rather than created anew, so that an existing
  // file keeps its attributes, as when DOS empties it.
  HANDLE handle = CreateFileW(WidePath(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                              OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    return LastErrorCode(Direction::Writing);
  }
  CheckInterrupt();
  // The position is still 0 after opening, so this cuts the file to nothing. Devices and pipes
  // have no end to set and are left alone.
  if (GetFileType(handle) == FILE_TYPE_DISK && !SetEndOfFile(handle)) {
    // Read before CloseHandle, which may replace the last error.
    int code = LastErrorCode(Direction::Writing);
    ::CloseHandle(handle);
    return code;
  }
  file = TextFile{.handle = FromHandle(handle)};
  return 0;
}

int WriteWhole(TextFile& file, std::string_view text) {
  while (!text.empty()) {
    DWORD n = 0;
    if (!WriteFile(AsHandle(file.handle), text.data(), static_cast<DWORD>(text.size()), &n,
                   nullptr)) {
      return LastErrorCode(Direction::Writing);
    }
    CheckInterrupt();
    if (n == 0) {
      return kNothingTaken;
    }
    // A write may be partial: of 100 bytes with 60 taken, the next turn offers the remaining 40.
    text.remove_prefix(n);
  }
  return 0;
}

int WriteForPeople(TextFile& file, std::string_view utf8, int codePage) {
  DWORD mode = 0;
  if (file.handle != kNoHandle && GetConsoleMode(AsHandle(file.handle), &mode)) {
    std::wstring wide = WideFromUtf8(utf8);
    // The console (only a console has a mode): wide characters, so that
    // every letter shows as itself.
    while (!wide.empty()) {
      DWORD n = 0;
      if (!WriteConsoleW(AsHandle(file.handle), wide.data(), static_cast<DWORD>(wide.size()), &n,
                         nullptr)) {
        return LastErrorCode(Direction::Writing);
      }
      if (n == 0) {
        return 0;
      }
      // n counts UTF-16 units, not bytes of utf8.
      wide.erase(0, n);
    }
    return 0;
  }
  UINT console = GetConsoleOutputCP();
  // With console page 850 and codePage 1252, 850 wins; without a console, 1252 is used.
  int page = console != 0 ? static_cast<int>(console) : codePage;
  if (page == 0 || page == CP_UTF8) {
    return WriteUnbuffered(file, utf8);
  }
  std::string bytes;
  for (std::size_t at = 0; at < utf8.size();) {
    std::size_t start = at;
    if (!NextUtf8(utf8, at)) {
      ++at;
    }
    // Encoded singly, so that a character the page lacks escapes only itself: é (C3 A9) becomes
    // \303\251.
    std::string_view character = utf8.substr(start, at - start);
    if (std::optional<std::string> written =
            EncodeForHeader(character, CharSet{.codePage = page})) {
      bytes += *written;
      continue;
    }
    for (char b : character) {
      AppendOctalEscape(bytes, static_cast<unsigned char>(b));
    }
  }
  return WriteUnbuffered(file, bytes);
}

}  // namespace morlent
