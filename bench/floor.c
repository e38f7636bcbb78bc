/* The floor the tool is measured against: list the directory with readdir
 * and read the 2048 header bytes of each index file of the table, and
 * nothing else. Usage: floor DIR TABLE */
#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <strings.h>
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
  if (argc != 3) {
    fputs("usage: floor DIR TABLE\n", stderr);
    return 2;
  }
  DIR* dir = opendir(argv[1]);
  if (dir == NULL) {
    return 1;
  }
  size_t table_length = strlen(argv[2]);
  char path[4096];
  unsigned char block[2048];
  long read_total = 0;
  struct dirent* entry;
  while ((entry = readdir(dir)) != NULL) {
    if (!is_candidate(entry->d_name, argv[2], table_length)) {
      continue;
    }
    snprintf(path, sizeof path, "%s/%s", argv[1], entry->d_name);
    int fd = open(path, O_RDONLY);
    if (fd >= 0) {
      read_total += read(fd, block, sizeof block);
      close(fd);
    }
  }
  closedir(dir);
  return read_total < 0;
}
