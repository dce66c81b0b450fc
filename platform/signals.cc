#include "platform/signals.h"

#include <signal.h>
#include <unistd.h>

#include <cstring>

#include "platform/exit.h"
#include "platform/program_state.h"

const char kTerminalResetString[] = "\033[0m\033[?25h\033[?1049l\r\n";

const int kEndingSignals[] = {SIGINT,    SIGTERM, SIGHUP, SIGUSR1, SIGUSR2,   SIGALRM,
                              SIGVTALRM, SIGPROF, SIGIO,  SIGPWR,  SIGSTKFLT, SIGXCPU};
const std::size_t kEndingSignalCount = sizeof kEndingSignals / sizeof kEndingSignals[0];

namespace {

// The handlers read and write it, so it lives at a fixed place, initialised
// before any code runs, and holds only what a handler may touch.
struct SignalState {
  volatile sig_atomic_t pending = 0;        // the last signal caught, 0 for none
  volatile sig_atomic_t emergency_fd = -1;  // where a crash writes the reset string
  termios mode{};                           // the terminal mode a crash puts back
  volatile sig_atomic_t have_mode = 0;
  volatile sig_atomic_t interrupts = 0;  // Ctrl-C presses not yet taken as Esc
  bool interrupted = false;              // a Ctrl-C was taken
  bool installed = false;
  SignalQuestion question = nullptr;  // asked before a signal ends the program
};

constinit SignalState signalState;

SignalState& State() { return signalState; }

void ResetSignalState() {
  SignalState& s = State();
  s.pending = 0;
  s.emergency_fd = -1;
  s.mode = termios{};
  s.have_mode = 0;
  s.installed = false;
  s.question = nullptr;
  s.interrupts = 0;
  s.interrupted = false;
}

const bool resetRegistered = (RegisterStateReset(ResetSignalState), true);

void RecordSignal(int sig) { State().pending = sig; }

void RecordInterrupt(int) { State().interrupts = 1; }

void CrashSignal(int sig) {
  // Only async-signal-safe calls here: write, tcsetattr, signal, raise.
  const SignalState& s = State();
  int fd = s.emergency_fd;
  if (fd >= 0) {
    ssize_t ignored = ::write(fd, kTerminalResetString, sizeof kTerminalResetString - 1);
    (void)ignored;
    if (s.have_mode) ::tcsetattr(fd, TCSAFLUSH, &s.mode);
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
  if (State().installed) return;
  State().installed = true;
  // No SA_RESTART: a wait for a key wakes up and sees the signal at once.
  for (int sig : kEndingSignals) Install(sig, RecordSignal, 0);
  // The real-time signals end a process by default too.
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) Install(sig, RecordSignal, 0);
  // A printer command that dies must give a write error the program reports,
  // not a silent death that leaves the terminal raw. A file-size limit
  // likewise makes the write fail (EFBIG), and the fault is offered for a
  // retry instead of killing a save half way.
  Install(SIGPIPE, SIG_IGN, 0);
  Install(SIGXFSZ, SIG_IGN, 0);
  for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGQUIT, SIGSYS, SIGTRAP})
    Install(sig, CrashSignal, SA_RESETHAND | SA_NODEFER);
}

void SetEmergencyRestore(int fd, const termios* mode) {
  SignalState& s = State();
  s.have_mode = 0;
  if (mode) {
    s.mode = *mode;
    s.have_mode = 1;
  }
  s.emergency_fd = fd;
}

int PendingSignal() { return State().pending; }

void TreatInterruptAsKey(bool on) {
  InstallSignalHandlers();
  Install(SIGINT, on ? RecordInterrupt : RecordSignal, 0);
}

bool TakeInterrupt() {
  SignalState& s = State();
  if (!s.interrupts) return false;
  s.interrupts = 0;
  s.interrupted = true;
  return true;
}

bool InterruptPending() { return State().interrupts != 0; }

bool Interrupted() { return State().interrupted || State().interrupts; }

void SetSignalQuestion(SignalQuestion question) { State().question = question; }

void ActOnSignal() {
  SignalState& s = State();
  int sig = s.pending;
  if (sig == 0) return;
  // Taken before the chain runs, so a handler that draws does not end the
  // program a second time.
  s.pending = 0;
  // After a hang-up there is no terminal left to answer on.
  if (SignalQuestion question = s.question; question && sig != SIGHUP) {
    s.question = nullptr;
    question(sig);
  }
  Halt(128 + sig);
}
