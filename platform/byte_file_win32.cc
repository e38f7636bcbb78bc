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
  // The standard information needs no volume information, which costs far
  // more than the read itself on some systems.
  FILE_STANDARD_INFO info{};
  if (!GetFileInformationByHandleEx(handle, FileStandardInfo, &info, sizeof info)) {
    KeepFailure(file);
    return -1;
  }
  return info.Directory ? -1 : static_cast<long long>(info.EndOfFile.QuadPart);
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
