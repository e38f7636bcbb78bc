#include "platform/byte_file.h"
#include "platform/error_codes.h"
#include "platform/run.h"
#include "platform/win32_call.h"

namespace morlent {

namespace {

// Leaves the code of the failed call pending; memory running out stops the run.
void KeepFailure(ByteFile& file) {
  file.pendingFailure = LastErrorCode();
  StopIfOutOfMemory(file.pendingFailure);
}

}  // namespace

void OpenByteFile(ByteFile& file, const std::string& path) {
  // Others may go on reading, writing or renaming the index while it is read.
  HANDLE handle = CreateFileW(WidePath(path).c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  file.handle = handle == INVALID_HANDLE_VALUE ? kNoHandle : FromHandle(handle);
  if (!IsOpen(file)) {
    KeepFailure(file);
  }
}

long long RegularFileSize(ByteFile& file) {
  if (!IsOpen(file)) {
    file.pendingFailure = kFileNotOpen;
    return -1;
  }
  HANDLE handle = AsHandle(file.handle);
  if (GetFileType(handle) != FILE_TYPE_DISK) {
    return -1;
  }
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(handle, &info)) {
    KeepFailure(file);
    return -1;
  }
  if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return -1;
  }
  return static_cast<long long>((static_cast<unsigned long long>(info.nFileSizeHigh) << 32) |
                                info.nFileSizeLow);
}

std::size_t ReadBytes(ByteFile& file, std::span<unsigned char> buffer) {
  if (!IsOpen(file)) {
    file.pendingFailure = kFileNotOpen;
    return 0;
  }
  std::size_t got = 0;
  while (got < buffer.size()) {
    DWORD n = 0;
    BOOL done = ReadFile(AsHandle(file.handle), buffer.data() + got,
                         static_cast<DWORD>(buffer.size() - got), &n, nullptr);
    if (!done) {
      KeepFailure(file);
      return got;
    }
    CheckInterrupt();
    if (n == 0) {
      break;
    }
    got += n;
  }
  if (got < buffer.size()) {
    file.pendingFailure = kShortRead;
  }
  return got;
}

int CloseByteFile(ByteFile& file) {
  BOOL closed = ::CloseHandle(AsHandle(file.handle));
  file.handle = kNoHandle;
  return closed ? 0 : LastErrorCode();
}

}  // namespace morlent
