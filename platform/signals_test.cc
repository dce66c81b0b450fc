/*
 * Checks what signals and failing writes do to a process once the handlers are installed. Each
 * test gives RunInChild a body that runs in a forked child, can report through a pipe, and ends by
 * _exit or by a signal. The parent then compares the collected bytes, the wait status or both.
 * Handlers and limits changed in a child end with it, so the cases do not affect each other.
 */
#include "platform/signals.h"

#include <errno.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/exit.h"
#include "tests/program_test.h"

namespace {

class SignalsTest : public ProgramTest {};

struct ChildResult {
  int status = 0;
  std::string output;  // what the child wrote to the pipe
};

// Runs body in a forked child with a pipe for its reports, so signal
// handlers and deaths stay out of the test process.
template <typename Body>
ChildResult RunInChild(Body body) {
  int fds[2];
  EXPECT_EQ(pipe(fds), 0);
  pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    body(fds[1]);
    // Reached only when body returns, so status 99 tells that the child did not end in the way the
    // test wanted.
    _exit(99);
  }
  // The parent's copy of the write end has to go first, or the read loop would never see end of
  // file.
  close(fds[1]);
  ChildResult r;
  char buf[256];
  ssize_t n;
  while ((n = read(fds[0], buf, sizeof buf)) > 0) r.output.append(buf, static_cast<std::size_t>(n));
  close(fds[0]);
  // Waits only after the pipe is drained, since a child blocked on a full pipe could not exit.
  waitpid(pid, &r.status, 0);
  return r;
}

TEST_F(SignalsTest, EndingSignalsAreRecordedAndEndTheProgramThroughTheExitChain) {
  for (std::size_t i = 0; i < kEndingSignalCount; ++i) {
    int sig = kEndingSignals[i];
    ChildResult r = RunInChild([sig](int report) {
      ResetExitState();
      SetExitMessageSink([](const std::string&) {});
      InstallSignalHandlers();
      AddExitHandler([report] { (void)!write(report, "restored;", 9); });
      raise(sig);
      // Recorded only: the program goes on until it looks at the flag.
      (void)!write(report, "alive;", 6);
      // The exit arrives here as an exception and its code becomes the child's status: SIGTERM is
      // 15, so the parent expects 143. If ActOnSignal just returned, the status would be 99.
      try {
        ActOnSignal();
      } catch (const ProgramExit& e) {
        _exit(e.code);
      }
    });
    ASSERT_TRUE(WIFEXITED(r.status)) << sig;
    EXPECT_EQ(WEXITSTATUS(r.status), 128 + sig);
    EXPECT_EQ(r.output, "alive;restored;");
  }
}

TEST_F(SignalsTest, NoSignalMeansNoEnd) {
  ChildResult r = RunInChild([](int) {
    InstallSignalHandlers();
    ActOnSignal();
    // Getting here shows that ActOnSignal returned, and status 0 that no signal was recorded.
    _exit(PendingSignal());
  });
  EXPECT_EQ(WEXITSTATUS(r.status), 0);
}

TEST_F(SignalsTest, ABrokenPipeIsAWriteErrorNotADeath) {
  ChildResult r = RunInChild([](int report) {
    InstallSignalHandlers();
    int fds[2];
    if (pipe(fds) != 0) _exit(98);
    // With no reader left, the write below raises SIGPIPE; only because that is ignored does it
    // return EPIPE.
    close(fds[0]);
    bool failed = write(fds[1], "x", 1) < 0 && errno == EPIPE;
    (void)!write(report, failed ? "EPIPE" : "?", failed ? 5 : 1);
    _exit(0);
  });
  EXPECT_TRUE(WIFEXITED(r.status));
  EXPECT_EQ(r.output, "EPIPE");
}

TEST_F(SignalsTest, EverySignalThatEndsAProcessByDefaultIsHandled) {
  // A signal left at its default would kill the program with the terminal raw.
  ChildResult r = RunInChild([](int report) {
    InstallSignalHandlers();
    std::vector<int> all = {SIGINT,    SIGTERM, SIGHUP,  SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM,
                            SIGPROF,   SIGIO,   SIGPWR,  SIGSTKFLT, SIGXCPU, SIGXFSZ, SIGPIPE,
                            SIGSYS,    SIGTRAP};
    for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) all.push_back(sig);
    for (int sig : all) {
      struct sigaction sa;
      // SIG_IGN passes as well as a handler, which SIGPIPE and SIGXFSZ need.
      if (sigaction(sig, nullptr, &sa) != 0 || sa.sa_handler == SIG_DFL) {
        std::string name = std::string(strsignal(sig)) + ";";
        (void)!write(report, name.data(), name.size());
      }
    }
    _exit(0);
  });
  EXPECT_EQ(r.output, "") << "left at their default";
}

TEST_F(SignalsTest, AFileSizeLimitIsAWriteErrorNotADeath) {
  ChildResult r = RunInChild([](int report) {
    InstallSignalHandlers();
    // Of the ten bytes only 4 fit, so the first write is cut short without an error; the second
    // starts at the limit and fails.
    rlimit limit{4, 4};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(98);
    FILE* f = tmpfile();
    if (!f) _exit(97);
    bool failed = write(fileno(f), "0123456789", 10) == 4 && write(fileno(f), "x", 1) < 0 &&
                  errno == EFBIG;
    (void)!write(report, failed ? "EFBIG" : "?", failed ? 5 : 1);
    _exit(0);
  });
  EXPECT_TRUE(WIFEXITED(r.status));
  EXPECT_EQ(r.output, "EFBIG");
}

TEST_F(SignalsTest, ACrashWritesTheResetStringAndStillDies) {
  for (int sig : {SIGSEGV, SIGABRT}) {
    ChildResult r = RunInChild([sig](int report) {
      InstallSignalHandlers();
      SetEmergencyRestore(report, nullptr);
      raise(sig);
    });
    // The handler must not swallow the crash: it restores the default action and raises the signal
    // again, so the parent sees a death by that signal.
    ASSERT_TRUE(WIFSIGNALED(r.status)) << sig;
    EXPECT_EQ(WTERMSIG(r.status), sig);
    EXPECT_EQ(r.output, kTerminalResetString);
  }
}

}  // namespace
