/*
 * Supplies Windows error codes under the name the errno table also defines, so a test program
 * links just one of the two.
 */
#include "fake_system.h"
#include "platform/system_win32.h"

namespace morlent::testing {

// Unlike errno, a missing file and a missing folder have separate codes, so both are listed as
// leading nowhere. FindNextFileW reports a normal end as ERROR_NO_MORE_FILES, hence a value in
// listingEnded.
const HostCodes kHostCodes = {
    .fileNotFound = ERROR_FILE_NOT_FOUND,
    .pathNotFound = ERROR_PATH_NOT_FOUND,
    .accessDenied = ERROR_ACCESS_DENIED,
    .ioFailure = ERROR_READ_FAULT,
    .writeFault = ERROR_WRITE_FAULT,
    .noMemory = ERROR_NOT_ENOUGH_MEMORY,
    .noDescriptors = ERROR_TOO_MANY_OPEN_FILES,
    .diskFull = ERROR_DISK_FULL,
    .networkGone = ERROR_NETNAME_DELETED,
    .sharingViolation = ERROR_SHARING_VIOLATION,
    .lockViolation = ERROR_LOCK_VIOLATION,
    .invalidFunction = ERROR_INVALID_FUNCTION,
    .interrupted = std::nullopt,
    .nameLeadsNowhere = {ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND},
    .listingEnded = ERROR_NO_MORE_FILES,
};

}  // namespace morlent::testing
