// Runs the real program on an 80 x 25 pseudo terminal and answers its
// device query as a terminal would and its screens as a person would:
// F2 on the job form, Enter at the re-feed
// prompt, "n" at the title question, Space on the completion screen, Esc
// at a notice. Each answer is sent once, when its screen's words have been
// written, so a run that shows no re-feed prompt (a printer file) still
// goes to its end.
// Reports what the program's process tree cost, as one line of key=value
// pairs on standard output.
//
//   bench_pty COMMAND [ARG...]
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "bench/process_figures.h"

namespace {

struct Answer {
  std::string_view words;  // written when the screen asks
  std::string_view keys;   // what the person types then (xterm's key codes)
  bool sent = false;
};

void WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n <= 0) return;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: bench_pty COMMAND [ARG...]\n");
    return 2;
  }
  Answer answers[] = {// what a terminal answers the program's question at start, as an
                      // xterm does: a VT220 without pictures
                      {"\x1b[c", "\x1b[?62;22c"},
                      {"FILE TO PRINT", "\x1bOQ"},
                      {"press the <ENTER> key", "\r"},
                      {"title page? (Y/N)", "n"},
                      {"all done.", " "},
                      // a notice (a text the program refuses) ends the run
                      {"Use ESC to continue", "\x1b"}};
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  double wall0 = WallSeconds();
  int master = -1;
  pid_t pid = forkpty(&master, nullptr, nullptr, &size);
  if (pid < 0) {
    std::perror("forkpty");
    return 2;
  }
  if (pid == 0) {
    setenv("TERM", "xterm", 1);
    execvp(argv[1], argv + 1);
    _exit(127);
  }
  // Everything the program wrote since the last answer: the next screen's
  // words are looked for in what came after it.
  std::string seen;
  double deadline = wall0 + 600;
  for (;;) {
    pollfd p{master, POLLIN, 0};
    if (poll(&p, 1, 1000) < 0) continue;
    if (WallSeconds() > deadline) {
      kill(pid, SIGKILL);
      break;
    }
    if (!(p.revents & (POLLIN | POLLHUP))) continue;
    char buf[65536];
    ssize_t n = read(master, buf, sizeof buf);
    if (n <= 0) break;  // the program has gone: its side of the terminal closed
    seen.append(buf, static_cast<size_t>(n));
    for (Answer& a : answers) {
      size_t at = a.sent ? std::string::npos : seen.find(a.words);
      if (at == std::string::npos) continue;
      a.sent = true;
      seen.erase(0, at + a.words.size());
      WriteAll(master, a.keys);
    }
    if (seen.size() > (1 << 20)) seen.erase(0, seen.size() - 4096);
  }
  int status = 0;
  rusage usage{};
  while (wait4(pid, &status, 0, &usage) < 0) {
  }
  double wall = WallSeconds() - wall0;
  int answered = 0;
  for (const Answer& a : answers) answered += a.sent;
  std::printf("answered=%d ", answered);
  return PrintProcessFigures(status, usage, wall);
}
