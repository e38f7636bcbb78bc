// The helpers around system calls that every system gives, under the same
// names, so that what the services do alike is written once: the code for
// the error of the last call, and the one close of a handle.
#pragma once

#include "platform/error_codes.h"
#include "platform/handle.h"

namespace morlent {

// The code for the error of the last system call, a step on a file that
// carries data in direction; ends the run when a keyboard interrupt came in
// meanwhile.
int LastErrorCode(Direction direction);

// Closes handle once and leaves no handle in its place: 0, or the code of
// the failure in direction. A close is never tried again, since the handle
// is given up whatever it returns.
int CloseSystemHandle(SystemHandle& handle, Direction direction);

}  // namespace morlent
