/* The floor the tool is measured against: the least system work the job
 * needs. List the folder with getdents64 in pieces of 32 KiB, open each
 * index file of the table relative to the folder without following links,
 * look at it, read its 2048 header bytes, close it; then create the result
 * file, write the line and close it. Usage: floor DIR TABLE OUT */
#define _GNU_SOURCE
#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

static int is_candidate(const char* name, const char* table, size_t table_length) {
  const char* dot = strchr(name, '.');
  if (dot == NULL || (size_t)(dot - name) != table_length ||
      strncasecmp(name, table, table_length) != 0 || strlen(dot) != 4) {
    return 0;
  }
  unsigned char third = (unsigned char)dot[2];
  if (third >= 'a' && third <= 'z') {
    third = (unsigned char)(third - 32);
  }
  return (dot[1] == 'X' || dot[1] == 'x') && third > 'F';
}

int main(int argc, char** argv) {
  if (argc != 4) {
    fputs("usage: floor DIR TABLE OUT\n", stderr);
    return 2;
  }
  int dir = open(argv[1], O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC);
  if (dir < 0) {
    return 1;
  }
  size_t table_length = strlen(argv[2]);
  static char piece[32 * 1024];
  unsigned char block[2048];
  long read_total = 0;
  ssize_t got;
  while ((got = getdents64(dir, piece, sizeof piece)) > 0) {
    for (ssize_t at = 0; at < got;) {
      const struct dirent64* entry = (const struct dirent64*)(piece + at);
      at += entry->d_reclen;
      if (!is_candidate(entry->d_name, argv[2], table_length)) {
        continue;
      }
      int fd = openat(dir, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
      if (fd >= 0) {
        struct stat info;
        if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
          read_total += read(fd, block, sizeof block);
        }
        close(fd);
      }
    }
  }
  close(dir);
  int out = open(argv[3], O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (out < 0 || write(out, ".X00\r\n", 6) != 6 || close(out) != 0) {
    return 1;
  }
  return got < 0 || read_total < 0;
}
