// Runs a command and reports what the whole process tree cost: user and
// system CPU seconds, wall seconds and the peak resident memory of the
// largest process, as one line of key=value pairs on standard output. The
// command's own standard output goes to OUT.
//
//   bench_cpu OUT COMMAND [ARG...]
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>

#include "bench/process_figures.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: bench_cpu OUT COMMAND [ARG...]\n");
    return 2;
  }
  double wall0 = WallSeconds();
  pid_t pid = fork();
  if (pid < 0) {
    std::perror("fork");
    return 2;
  }
  if (pid == 0) {
    int out = open(argv[1], O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0 || dup2(out, 1) < 0) _exit(126);
    execvp(argv[2], argv + 2);
    _exit(127);
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
  }
  double wall = WallSeconds() - wall0;
  // Children's figures include every descendant that was waited for, so a
  // shell pipeline counts as a whole.
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  return PrintProcessFigures(status, usage, wall);
}
