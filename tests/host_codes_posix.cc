/*
 * Gives the tests the errno values they plant as failures in the fake system, so one test body can
 * serve hosts with different codes.
 */
#include <cerrno>

#include "fake_system.h"

namespace morlent::testing {

// ENOENT and EIO each fill two fields, so those failures cannot be told apart by code here;
// nullopt marks a condition given no errno value.
const HostCodes kHostCodes = {
    .fileNotFound = ENOENT,
    .pathNotFound = ENOENT,
    .accessDenied = EACCES,
    .ioFailure = EIO,
    .writeFault = EIO,
    .noMemory = ENOMEM,
    .noDescriptors = EMFILE,
    .diskFull = ENOSPC,
    .networkGone = ESTALE,
    .sharingViolation = std::nullopt,
    .lockViolation = std::nullopt,
    .invalidFunction = std::nullopt,
    .interrupted = EINTR,
    .nameLeadsNowhere = {ENOENT, ENOTDIR, ELOOP, ENAMETOOLONG},
    .listingEnded = std::nullopt,  // readdir ends with no code
};

}  // namespace morlent::testing
