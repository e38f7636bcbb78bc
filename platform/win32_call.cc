#include "platform/win32_call.h"

#include <algorithm>

#include "platform/error_codes.h"
#include "platform/run.h"

namespace morlent {

std::wstring WideFromUtf8(std::string_view text) {
  if (text.empty()) {
    return {};
  }
  int size = static_cast<int>(text.size());
  int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), length);
  return wide;
}

std::string Utf8FromWide(std::wstring_view text) {
  if (text.empty()) {
    return {};
  }
  int size = static_cast<int>(text.size());
  int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
  std::string bytes(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), size, bytes.data(), length, nullptr, nullptr);
  return bytes;
}

namespace {

// path made absolute by the system; empty when it cannot be.
std::wstring FullPath(const std::wstring& path) {
  DWORD length = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  if (length == 0) {
    return {};
  }
  std::wstring full(length, L'\0');
  length = GetFullPathNameW(path.c_str(), length, full.data(), nullptr);
  full.resize(length);
  return full;
}

// An absolute path with the \\?\ prefix, which takes it whole, at any
// length; a share (\\server\share) takes the UNC form of it.
std::wstring PrefixedPath(const std::wstring& full) {
  if (full.starts_with(L"\\\\?\\") || full.starts_with(L"\\\\.\\")) {
    return full;
  }
  return full.starts_with(L"\\\\") ? L"\\\\?\\UNC\\" + full.substr(2) : L"\\\\?\\" + full;
}

}  // namespace

std::wstring WidePath(std::string_view path) {
  std::wstring wide = WideFromUtf8(path);
  if (wide.size() < MAX_PATH || wide.starts_with(L"\\\\?\\")) {
    return wide;
  }
  std::wstring full = FullPath(wide);
  return full.empty() ? wide : PrefixedPath(full);
}

std::wstring AbsoluteFolder(std::string_view dir) {
  std::wstring wide = WideFromUtf8(dir.empty() ? std::string_view(".") : dir);
  std::wstring folder;
  if (wide.starts_with(L"\\\\?\\")) {
    // Taken as typed, as the system takes such a path: only "/" is turned,
    // since either separator may be typed.
    std::replace(wide.begin(), wide.end(), L'/', L'\\');
    folder = wide;
  } else if (wide.starts_with(L"\\\\.\\")) {
    // A device path is normalised by the system like any other; in the
    // \\?\ form it then stays as it is for the listing and every open.
    folder = FullPath(wide);
    if (!folder.empty()) {
      folder[2] = L'?';
    }
  } else {
    folder = FullPath(wide);
    folder = folder.empty() ? folder : PrefixedPath(folder);
  }
  if (folder.empty()) {
    return {};
  }
  if (!folder.ends_with(L'\\')) {
    folder += L'\\';
  }
  return folder;
}

std::wstring ExactWidePath(std::string_view dir, std::string_view name) {
  std::wstring folder = AbsoluteFolder(dir);
  if (folder.empty()) {
    return WidePath(std::string(dir) + std::string(name));
  }
  return folder + WideFromUtf8(name);
}

int LastErrorCode(Direction direction) {
  DWORD error = GetLastError();
  CheckInterrupt();
  return ErrorCodeFor(static_cast<int>(error), direction);
}

int CloseSystemHandle(SystemHandle& handle, Direction direction) {
  BOOL closed = ::CloseHandle(AsHandle(handle));
  handle = kNoHandle;
  if (!closed) {
    return LastErrorCode(direction);
  }
  CheckInterrupt();
  return 0;
}

}  // namespace morlent
