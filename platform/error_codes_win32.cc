#include "platform/error_codes.h"
#include "platform/win32_call.h"

namespace morlent {

// Windows keeps the DOS error codes below 256, the critical errors among
// them; the transfer's direction plays no part.
int ErrorCodeFor(int errnum, Direction /*direction*/) {
  constexpr int kFirstCritical = ERROR_WRITE_PROTECT;  // 19
  constexpr int kLastCritical = 31;                    // general failure
  if (errnum >= kFirstCritical && errnum <= kLastCritical) {
    return kWriteProtected + (errnum - kFirstCritical);
  }
  if (errnum == ERROR_DISK_FULL || errnum == ERROR_HANDLE_DISK_FULL) {
    return kDiskWriteError;
  }
  if (errnum == ERROR_OUTOFMEMORY) {
    return kOutOfMemory;
  }
  if (errnum > 0 && errnum < 256) {
    return errnum;
  }
  return kGeneralFailure;
}

}  // namespace morlent
