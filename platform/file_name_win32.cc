#include "platform/file_name.h"
#include "platform/run.h"
#include "platform/win32_call.h"

namespace morlent {

// A drive letter ends a directory too, so that C:CUST lists and opens the
// files of the current directory of drive C: alike.
const std::string_view kTypedDirSeparators = "\\/:";
const std::string_view kSystemDirSeparators = "\\/:";

std::string SystemPath(std::string_view typed) { return std::string(typed); }

bool SameNameCharacter(char32_t a, char32_t b) {
  if (a == b) {
    return true;
  }
  if (a > 0xFFFF || b > 0xFFFF) {
    return false;  // the file system folds no character beyond the first plane
  }
  auto wa = static_cast<wchar_t>(a);
  auto wb = static_cast<wchar_t>(b);
  return CompareStringOrdinal(&wa, 1, &wb, 1, TRUE) == CSTR_EQUAL;
}

PathLook LookAtPath(const std::string& path) {
  // The attributes come without an open, so a device name (COM1, a pipe)
  // is never opened by the look. A link is followed by an open that asks
  // for no access at all, the way to its target's size.
  WIN32_FILE_ATTRIBUTE_DATA data{};
  std::wstring wide = WidePath(path);
  if (!GetFileAttributesExW(wide.c_str(), GetFileExInfoStandard, &data)) {
    return {};
  }
  CheckInterrupt();
  if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return {};
  }
  if ((data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
    auto size = (static_cast<long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    return {.regularFile = true, .size = size};
  }
  HANDLE file = CreateFileW(wide.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    return {};
  }
  FILE_STANDARD_INFO info{};
  bool regular = GetFileType(file) == FILE_TYPE_DISK &&
                 GetFileInformationByHandleEx(file, FileStandardInfo, &info, sizeof info) &&
                 !info.Directory;
  SystemHandle handle = FromHandle(file);
  (void)CloseSystemHandle(handle, Direction::Reading);
  return regular ? PathLook{.regularFile = true, .size = info.EndOfFile.QuadPart} : PathLook{};
}

bool SameFolder(const std::string& a, const std::string& b) {
  // Windows names ignore letter case, as the system compares them.
  auto full = [](const std::string& dir) {
    std::wstring path = ExactWidePath(dir, "");
    while (path.size() > 4 && (path.back() == L'\\' || path.back() == L'/')) {
      path.pop_back();
    }
    return path;
  };
  std::wstring first = full(a);
  std::wstring second = full(b);
  return CompareStringOrdinal(first.c_str(), static_cast<int>(first.size()), second.c_str(),
                              static_cast<int>(second.size()), TRUE) == CSTR_EQUAL;
}

}  // namespace morlent
