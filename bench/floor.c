/* The floor the tool is measured against: the least system work the job
 * needs. List the folder with getdents64 in pieces of 32 KiB, open each
 * index file of the table relative to the folder without following links,
 * look at it, read its 2048 header bytes, close it; then create the result
 * file, write the line and close it. With --guard, for a result file in the
 * table's folder: the result is opened without emptying, looked at with
 * its folder, every file of the table the listing named is looked at by
 * its name, and only then is the result emptied.
 * Usage: floor DIR TABLE OUT [--guard] */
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

/* A file of the table: its .db, its .PX, an index file or a companion. */
static int is_table_file(const char* name, const char* table, size_t table_length) {
  const char* dot = strchr(name, '.');
  if (dot == NULL || (size_t)(dot - name) != table_length ||
      strncasecmp(name, table, table_length) != 0) {
    return 0;
  }
  if (strcasecmp(dot, ".db") == 0 || strcasecmp(dot, ".px") == 0) {
    return 1;
  }
  unsigned char third = (unsigned char)dot[2];
  if (third >= 'a' && third <= 'z') {
    third = (unsigned char)(third - 32);
  }
  return strlen(dot) == 4 && strchr("XxYy", dot[1]) != NULL && third > 'F';
}

static char names[1 << 20]; /* the table's files, each ended by a zero byte */
static size_t names_used;

int main(int argc, char** argv) {
  int guard = argc == 5 && strcmp(argv[4], "--guard") == 0;
  if (argc != 4 && !guard) {
    fputs("usage: floor DIR TABLE OUT [--guard]\n", stderr);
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
      size_t length = strlen(entry->d_name) + 1;
      if (guard && is_table_file(entry->d_name, argv[2], table_length) &&
          names_used + length <= sizeof names) {
        memcpy(names + names_used, entry->d_name, length);
        names_used += length;
      }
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
  if (!guard) {
    close(dir);
    int out = open(argv[3], O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (out < 0 || write(out, ".X00\r\n", 6) != 6 || close(out) != 0) {
      return 1;
    }
    return got < 0 || read_total < 0;
  }
  int out = openat(dir, argv[3], O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
  struct stat file, folder, there;
  if (out < 0 || fstat(out, &file) != 0 || fstat(dir, &folder) != 0) {
    return 1;
  }
  for (size_t at = 0; at < names_used; at += strlen(names + at) + 1) {
    if (fstatat(dir, names + at, &there, 0) == 0 && there.st_ino == file.st_ino) {
      return 1;
    }
  }
  close(dir);
  if (ftruncate(out, 0) != 0 || write(out, ".X00\r\n", 6) != 6 || close(out) != 0) {
    return 1;
  }
  return got < 0 || read_total < 0;
}
