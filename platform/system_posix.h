// What the POSIX files of the program share beyond system.h: the table of
// the system calls they make. Only those files and their tests include it.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>

namespace morlent {

// Every system call the POSIX primitives make that can fail goes through
// this table, so that a test can put a call of its own in: a failure the
// system gives a test rarely or never, at any call of a whole run. The
// run never changes it. The calls that C declares with "..." are taken
// with their argument spelt out.
struct PosixCalls {
  int (*open)(const char* path, int flags);
  int (*openAt)(int folder, const char* name, int flags, mode_t mode);
  int (*close)(int fd);
  int (*fcntl)(int fd, int command, int argument);
  int (*fstat)(int fd, struct stat* info);
  int (*fstatAt)(int folder, const char* name, struct stat* info, int flags);
  int (*statx)(int fd, const char* name, int flags, unsigned mask, struct statx* info);
  ssize_t (*getdents64)(int fd, void* buffer, std::size_t size);
  ssize_t (*readLinkAt)(int folder, const char* name, char* buffer, std::size_t size);
  int (*ftruncate)(int fd, off_t length);
  off_t (*lseek)(int fd, off_t offset, int whence);
  int (*unlinkAt)(int folder, const char* name, int flags);
  ssize_t (*read)(int fd, void* buffer, std::size_t size);
  ssize_t (*write)(int fd, const void* text, std::size_t size);
};
PosixCalls& ThePosixCalls();

}  // namespace morlent
