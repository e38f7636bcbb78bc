/* Times two commands side by side: runs them in turn, COUNT times each,
 * with standard output and standard error sent to /dev/null (a regular
 * file there is one the guard must compare with every file of the table,
 * which would make the figures depend on where this program's own output
 * goes), and prints for each the median,
 * the first and the third quartile of the wall time in microseconds. Every
 * timed command ends with status 0; a run that does not (under Wine, a
 * start that Wine failed) is not counted and is made again, at most three
 * times, said on standard error; then runs fails.
 * Usage: runs COUNT CMD-A... -- CMD-B...
 *        runs rss CMD...   (peak resident memory of one run, in KiB) */
#include <fcntl.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char** environ;

enum { kRetries = 3 };

static double run_once(char** argv, posix_spawn_file_actions_t* actions) {
  for (int attempt = 0;; ++attempt) {
    struct timespec start, end;
    pid_t pid;
    int status;
    clock_gettime(CLOCK_MONOTONIC, &start);
    if (posix_spawn(&pid, argv[0], actions, NULL, argv, environ) != 0) {
      perror(argv[0]);
      exit(2);
    }
    waitpid(pid, &status, 0);
    clock_gettime(CLOCK_MONOTONIC, &end);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
      return (double)(end.tv_sec - start.tv_sec) * 1e6 +
             (double)(end.tv_nsec - start.tv_nsec) / 1e3;
    }
    if (attempt == kRetries) {
      fprintf(stderr, "runs: %s failed %d times; giving up\n", argv[0], kRetries + 1);
      exit(2);
    }
    fprintf(stderr, "runs: %s ended with status %d; trying again (%d of %d)\n", argv[0],
            WIFEXITED(status) ? WEXITSTATUS(status) : -1, attempt + 1, kRetries);
  }
}

static int by_value(const void* a, const void* b) {
  double x = *(const double*)a, y = *(const double*)b;
  return (x > y) - (x < y);
}

static void report(const char* label, double* times, int count) {
  qsort(times, (size_t)count, sizeof *times, by_value);
  printf("%s %.1f %.1f %.1f\n", label, times[count / 2], times[count / 4], times[3 * count / 4]);
}

/* posix_spawn shares this small program's memory until the exec, so the
 * figure is the command's own. */
static int peak_memory(char** argv) {
  pid_t pid;
  int status;
  struct rusage usage;
  if (posix_spawn(&pid, argv[0], NULL, NULL, argv, environ) != 0) {
    perror(argv[0]);
    return 2;
  }
  if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    return 1;
  }
  printf("%ld\n", usage.ru_maxrss);
  return 0;
}

int main(int argc, char** argv) {
  if (argc >= 3 && strcmp(argv[1], "rss") == 0) {
    return peak_memory(argv + 2);
  }
  if (argc < 5) {
    fputs("usage: runs COUNT CMD-A... -- CMD-B...\n", stderr);
    return 2;
  }
  int count = atoi(argv[1]);
  char **a = argv + 2, **b = NULL;
  for (int i = 2; i < argc; ++i) {
    if (strcmp(argv[i], "--") == 0) {
      argv[i] = NULL;
      b = argv + i + 1;
    }
  }
  if (count < 1 || b == NULL || *b == NULL) {
    fputs("usage: runs COUNT CMD-A... -- CMD-B...\n", stderr);
    return 2;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  double *ta = calloc((size_t)count, sizeof *ta), *tb = calloc((size_t)count, sizeof *tb);
  run_once(a, &actions); /* warm the caches */
  run_once(b, &actions);
  for (int i = 0; i < count; ++i) {
    ta[i] = run_once(a, &actions);
    tb[i] = run_once(b, &actions);
  }
  report("a", ta, count);
  report("b", tb, count);
  return 0;
}
