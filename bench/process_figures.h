// What a finished child process cost, as the benchmark programs report it:
// one line of key=value pairs on standard output.
#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>

#include <cstdio>

inline double Seconds(const timeval& t) {
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
}

inline double WallSeconds() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Prints "status=... cpu=... user=... sys=... wall=... maxrss_kib=..." for a
// child that ended with status (as waitpid gives it) after wall seconds;
// returns its exit code (128 + the signal that ended it).
inline int PrintProcessFigures(int status, const rusage& usage, double wall) {
  double user = Seconds(usage.ru_utime), sys = Seconds(usage.ru_stime);
  int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  std::printf("status=%d cpu=%.6f user=%.6f sys=%.6f wall=%.6f maxrss_kib=%ld\n", code, user + sys,
              user, sys, wall, usage.ru_maxrss);
  return code;
}
