#include "platform/byte_file.h"

namespace morlent {

bool IsOpen(const ByteFile& file) { return file.handle != kNoHandle; }

int TakeFailure(ByteFile& file) {
  int code = file.pendingFailure;
  file.pendingFailure = 0;
  return code;
}

}  // namespace morlent
