/* The floor for the tool's start-up: the same system work as a lookup on a
 * table with no files, and nothing else. It lists the directory, then
 * creates the result file, writes the line and closes it. Linked as the
 * tool is. Usage: startup_floor DIR RESULT */
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

int main(int argc, char** argv) {
  if (argc != 3) {
    return 2;
  }
  DIR* dir = opendir(argv[1]);
  if (dir != NULL) {
    while (readdir(dir) != NULL) {
    }
    closedir(dir);
  }
  int fd = open(argv[2], O_WRONLY | O_CREAT | O_TRUNC, 0666);
  if (fd < 0 || write(fd, ".X00\r\n", 6) != 6) {
    return 1;
  }
  return close(fd) != 0;
}
