#include "platform/win32_call.h"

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

std::wstring WidePath(std::string_view path) {
  std::wstring wide = WideFromUtf8(path);
  if (wide.size() < MAX_PATH || wide.starts_with(L"\\\\?\\")) {
    return wide;
  }
  DWORD length = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  if (length == 0) {
    return wide;
  }
  std::wstring full(length, L'\0');
  length = GetFullPathNameW(wide.c_str(), length, full.data(), nullptr);
  full.resize(length);
  if (full.starts_with(L"\\\\?\\") || full.starts_with(L"\\\\.\\")) {
    return full;
  }
  // A share (\\server\share) takes the UNC form of the prefix.
  return full.starts_with(L"\\\\") ? L"\\\\?\\UNC\\" + full.substr(2) : L"\\\\?\\" + full;
}

std::wstring ExactWidePath(std::string_view dir, std::string_view name) {
  std::wstring folder = WideFromUtf8(dir.empty() ? std::string_view(".") : dir);
  std::wstring full(MAX_PATH, L'\0');
  DWORD length =
      GetFullPathNameW(folder.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
  if (length >= full.size()) {
    full.resize(length);
    length = GetFullPathNameW(folder.c_str(), length, full.data(), nullptr);
  }
  if (length == 0) {
    return WidePath(std::string(dir) + std::string(name));
  }
  full.resize(length);
  if (!full.ends_with(L'\\')) {
    full += L'\\';
  }
  full += WideFromUtf8(name);
  if (full.starts_with(L"\\\\?\\") || full.starts_with(L"\\\\.\\")) {
    return full;
  }
  // A share (\\server\share) takes the UNC form of the prefix.
  return full.starts_with(L"\\\\") ? L"\\\\?\\UNC\\" + full.substr(2) : L"\\\\?\\" + full;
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
