#include <cerrno>

#include "platform/error_codes.h"

namespace morlent {

namespace {

struct ErrnoCode {
  int errnum;
  int code;
};

// EIO is not here: it depends on the direction of the transfer.
constexpr ErrnoCode kErrnoCodes[] = {
    {ENOENT, kPathNotFound},     {ENOTDIR, kPathNotFound},    {ENAMETOOLONG, kPathNotFound},
    {ELOOP, kPathNotFound},      {EMFILE, kTooManyOpenFiles}, {ENFILE, kTooManyOpenFiles},
    {EACCES, kAccessDenied},     {EPERM, kAccessDenied},      {EISDIR, kAccessDenied},
    {ETXTBSY, kAccessDenied},    {EBADF, kInvalidHandle},     {ENOMEM, kOutOfMemory},
    {ENOSPC, kDiskWriteError},   {EDQUOT, kDiskWriteError},   {EFBIG, kDiskWriteError},
    {EROFS, kWriteProtected},    {ENXIO, kDriveNotReady},     {ENODEV, kDriveNotReady},
    {ENOMEDIUM, kDriveNotReady}, {EPIPE, kWriteFault},  // the reader of a pipe has gone
};

}  // namespace

int ErrorCodeFor(int errnum, Direction direction) {
  if (errnum == EIO) {
    return direction == Direction::Writing ? kWriteFault : kReadFault;
  }
  for (const ErrnoCode& entry : kErrnoCodes) {
    if (entry.errnum == errnum) {
      return entry.code;
    }
  }
  return kGeneralFailure;
}

}  // namespace morlent
