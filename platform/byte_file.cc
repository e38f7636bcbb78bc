/*
 * The half of byte access that every system shares: calls return plain values and park their error
 * code in the ByteFile, where TakeFailure collects it.
 */
#include "platform/byte_file.h"

#include "platform/byte_file_system.h"
#include "platform/error_codes.h"
#include "platform/run.h"
#include "platform/system_call.h"

namespace morlent {

bool IsOpen(const ByteFile& file) { return file.handle != kNoHandle; }

void KeepFailure(ByteFile& file) {
  file.pendingFailure = LastErrorCode(Direction::Reading);
  StopIfOutOfResources(file.pendingFailure);
}

long long RegularFileSize(ByteFile& file) {
  if (!IsOpen(file)) {
    file.pendingFailure = kFileNotOpen;
    return -1;
  }
  return OpenRegularFileSize(file);
}

int CloseByteFile(ByteFile& file) { return CloseSystemHandle(file.handle, Direction::Reading); }

std::size_t ReadBytes(ByteFile& file, std::span<unsigned char> buffer) {
  if (!IsOpen(file)) {
    file.pendingFailure = kFileNotOpen;
    return 0;
  }
  std::size_t got = 0;
  // One read may bring fewer bytes than asked, so reading goes on until the buffer is full, the
  // file ends or a read fails.
  while (got < buffer.size()) {
    long long n = ReadOnce(file, buffer.data() + got, buffer.size() - got);
    if (n < 0) {
      // ReadOnce has left its own code pending; going on to the check below would replace it with
      // kShortRead.
      return got;
    }
    if (n == 0) {
      break;
    }
    got += static_cast<std::size_t>(n);
  }
  if (got < buffer.size()) {
    file.pendingFailure = kShortRead;
  }
  return got;
}

int TakeFailure(ByteFile& file) {
  int code = file.pendingFailure;
  file.pendingFailure = 0;
  return code;
}

}  // namespace morlent
