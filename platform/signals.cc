#include "platform/signals.h"

#include <signal.h>
#include <unistd.h>

#include <cstring>

#include "platform/exit.h"

const char kTerminalResetString[] = "\033[0m\033[?25h\033[?1049l\r\n";

const int kEndingSignals[] = {SIGINT,  SIGTERM, SIGHUP,  SIGUSR1,   SIGUSR2, SIGALRM,  SIGVTALRM,
                              SIGPROF, SIGIO,   SIGPWR,  SIGSTKFLT, SIGXCPU};
const std::size_t kEndingSignalCount = sizeof kEndingSignals / sizeof kEndingSignals[0];

namespace {

volatile sig_atomic_t g_pending = 0;
volatile sig_atomic_t g_emergency_fd = -1;
termios g_mode;
volatile sig_atomic_t g_have_mode = 0;
bool g_installed = false;

void RecordSignal(int sig) { g_pending = sig; }

void CrashSignal(int sig) {
  // Only async-signal-safe calls here: write, tcsetattr, signal, raise.
  int fd = g_emergency_fd;
  if (fd >= 0) {
    ssize_t ignored = ::write(fd, kTerminalResetString, sizeof kTerminalResetString - 1);
    (void)ignored;
    if (g_have_mode) ::tcsetattr(fd, TCSAFLUSH, &g_mode);
  }
  ::signal(sig, SIG_DFL);
  ::raise(sig);
}

void Install(int sig, void (*handler)(int), int flags) {
  struct sigaction sa;
  std::memset(&sa, 0, sizeof sa);
  sa.sa_handler = handler;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = flags;
  ::sigaction(sig, &sa, nullptr);
}

}  // namespace

void InstallSignalHandlers() {
  if (g_installed) return;
  g_installed = true;
  // No SA_RESTART: a wait for a key wakes up and sees the signal at once.
  for (int sig : kEndingSignals) Install(sig, RecordSignal, 0);
  // A printer command that dies must give a write error the program reports,
  // not a silent death that leaves the terminal raw. A file-size limit
  // likewise makes the write fail (EFBIG), and the fault is offered for a
  // retry instead of killing a save half way.
  Install(SIGPIPE, SIG_IGN, 0);
  Install(SIGXFSZ, SIG_IGN, 0);
  for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGQUIT})
    Install(sig, CrashSignal, SA_RESETHAND | SA_NODEFER);
}

void SetEmergencyRestore(int fd, const termios* mode) {
  g_have_mode = 0;
  if (mode) {
    g_mode = *mode;
    g_have_mode = 1;
  }
  g_emergency_fd = fd;
}

int PendingSignal() { return g_pending; }

namespace {
SignalQuestion g_question = nullptr;
}  // namespace

void SetSignalQuestion(SignalQuestion question) { g_question = question; }

void ActOnSignal() {
  int sig = g_pending;
  if (sig == 0) return;
  // Taken before the chain runs, so a handler that draws does not end the
  // program a second time.
  g_pending = 0;
  // After a hang-up there is no terminal left to answer on.
  if (SignalQuestion question = g_question; question && sig != SIGHUP) {
    g_question = nullptr;
    question(sig);
  }
  Halt(128 + sig);
}
