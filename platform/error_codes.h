// Run-time error codes: the numbers the tool reports and exits with.
#pragma once

namespace morlent {

// Which way the file of a failed step carries data: every step on an index
// file or the directory is a read step, every step on the result file or
// standard output a write step, whatever the call. Only EIO depends on it.
enum class Direction { Reading, Writing };

inline constexpr int kFileNotFound = 2;
inline constexpr int kPathNotFound = 3;
inline constexpr int kTooManyOpenFiles = 4;
inline constexpr int kAccessDenied = 5;
inline constexpr int kInvalidHandle = 6;
inline constexpr int kOutOfMemory = 8;
inline constexpr int kNoMoreFiles = 18;
inline constexpr int kSharingViolation = 32;  // another program holds the file without sharing
inline constexpr int kLockViolation = 33;     // another program has locked the bytes
inline constexpr int kBadNetworkPath = 53;    // a share or host that cannot be reached
inline constexpr int kNetworkError = 59;      // the network failed during the call
inline constexpr int kNetworkNameGone = 64;   // a share or mount that is no longer there
inline constexpr int kDiskWriteError = 101;   // the disk took fewer bytes than asked
inline constexpr int kTimedOut = 121;         // a remote file system did not answer in time
inline constexpr int kInvalidName = 123;      // a name no file can have (Windows passes it on)
inline constexpr int kWriteProtected = 150;
inline constexpr int kDriveNotReady = 152;
inline constexpr int kWriteFault = 160;
inline constexpr int kReadFault = 161;
inline constexpr int kGeneralFailure = 162;

// A system call a signal interrupted, for the caller layer to make again:
// never reported, never handed above it.
inline constexpr int kInterruptedCall = -1;

// The exit status of a run ended by a keyboard interrupt.
inline constexpr int kInterruptStatus = 255;

}  // namespace morlent
