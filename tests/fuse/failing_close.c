/* A file system of one file, out.txt, that takes every write and fails at
 * the close: its flush answers EIO, as a network file system does when a
 * quota or a server refuses what it held back. For the tests of a standard
 * output whose close fails. Mounted in the foreground, as root:
 *   failing_close MOUNTPOINT -f */
#define FUSE_USE_VERSION 31
#include <errno.h>
#include <fuse.h>
#include <string.h>
#include <sys/stat.h>

static const char kName[] = "/out.txt";
static size_t size;

static int GetAttributes(const char* path, struct stat* st, struct fuse_file_info* fi) {
  (void)fi;
  memset(st, 0, sizeof *st);
  if (strcmp(path, "/") == 0) {
    st->st_mode = S_IFDIR | 0755;
    st->st_nlink = 2;
    return 0;
  }
  if (strcmp(path, kName) != 0) {
    return -ENOENT;
  }
  st->st_mode = S_IFREG | 0666;
  st->st_nlink = 1;
  st->st_size = (off_t)size;
  return 0;
}

static int List(const char* path, void* buffer, fuse_fill_dir_t fill, off_t offset,
                struct fuse_file_info* fi, enum fuse_readdir_flags flags) {
  (void)offset, (void)fi, (void)flags;
  if (strcmp(path, "/") != 0) {
    return -ENOENT;
  }
  fill(buffer, ".", NULL, 0, 0);
  fill(buffer, "..", NULL, 0, 0);
  fill(buffer, kName + 1, NULL, 0, 0);
  return 0;
}

static int Open(const char* path, struct fuse_file_info* fi) {
  (void)fi;
  return strcmp(path, kName) == 0 ? 0 : -ENOENT;
}

static int Write(const char* path, const char* data, size_t length, off_t offset,
                 struct fuse_file_info* fi) {
  (void)path, (void)data, (void)fi;
  if ((size_t)offset + length > size) {
    size = (size_t)offset + length;
  }
  return (int)length;
}

static int Truncate(const char* path, off_t length, struct fuse_file_info* fi) {
  (void)path, (void)fi;
  size = (size_t)length;
  return 0;
}

static int Flush(const char* path, struct fuse_file_info* fi) {
  (void)path, (void)fi;
  return -EIO;
}

static const struct fuse_operations kOperations = {
    .getattr = GetAttributes,
    .truncate = Truncate,
    .open = Open,
    .write = Write,
    .flush = Flush,
    .readdir = List,
};

int main(int argc, char** argv) { return fuse_main(argc, argv, &kOperations, NULL); }
