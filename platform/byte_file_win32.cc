#include "platform/byte_file.h"
#include "platform/byte_file_system.h"
#include "platform/error_codes.h"
#include "platform/run.h"
#include "platform/win32_call.h"

namespace morlent {

bool OpenListedFile(ByteFile& file, const ListedFile& listed) {
  file.handle = kNoHandle;
  if (listed.kind == EntryKind::NotRegularFile) {
    return false;
  }
  // By the exact name listed: the \\?\ form keeps the trailing dots and
  // blanks that Windows drops from a name it opens otherwise. Others may go
  // on reading, writing or renaming the index while it is read.
  HANDLE handle = CreateFileW(ExactWidePath(listed.dir, listed.name).c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  file.handle = handle == INVALID_HANDLE_VALUE ? kNoHandle : FromHandle(handle);
  if (!IsOpen(file)) {
    KeepFailure(file);
  } else {
    CheckInterrupt();
  }
  return true;
}

long long OpenRegularFileSize(ByteFile& file) {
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

long long ReadOnce(ByteFile& file, unsigned char* data, std::size_t size) {
  DWORD n = 0;
  if (!ReadFile(AsHandle(file.handle), data, static_cast<DWORD>(size), &n, nullptr)) {
    KeepFailure(file);
    return -1;
  }
  CheckInterrupt();
  return n;
}

}  // namespace morlent
