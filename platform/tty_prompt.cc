/*
 * Asks questions on the controlling terminal through one descriptor, opened on first use and
 * closed by the destructor. Both kinds of question open it, write the text, then read a byte at a
 * time. After each read they check for a pending interrupt before looking at the result, so Ctrl-C
 * ends the wait instead of being retried as EINTR.
 */
#include "platform/tty_prompt.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

#include "platform/signals.h"

TtyPrompt::~TtyPrompt() {
  if (fd_ >= 0) ::close(fd_);
}

bool TtyPrompt::Open() {
  if (fd_ < 0) fd_ = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  return fd_ >= 0;
}

void TtyPrompt::Say(std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = ::write(fd_, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    text.remove_prefix(static_cast<std::size_t>(n));
  }
}

bool TtyPrompt::WaitForEnter(std::string_view question) {
  if (!Open()) return false;
  Say(question);
  // Typed ahead before the question is not an answer to it.
  ::tcflush(fd_, TCIFLUSH);
  for (;;) {
    char c = 0;
    const ssize_t n = ::read(fd_, &c, 1);
    if (InterruptPending()) return Say("\n"), false;
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    if (c == '\n' || c == '\r') return true;
  }
}

char TtyPrompt::ReadKey(std::string_view question) {
  if (!Open()) return 0;
  Say(question);
  termios saved;
  const bool raw = ::tcgetattr(fd_, &saved) == 0;
  if (raw) {
    termios t = saved;
    t.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));  // ISIG stays: Ctrl-C still interrupts
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    ::tcsetattr(fd_, TCSAFLUSH, &t);
  }
  char key = 0;
  for (;;) {
    const ssize_t n = ::read(fd_, &key, 1);
    if (InterruptPending()) {
      key = 0;
      break;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) key = 0;
    break;
  }
  // Reached after Ctrl-C or a failed read too, so the terminal gets its echo back. The flush drops
  // the remaining bytes of a key that sends several, such as an arrow.
  if (raw) ::tcsetattr(fd_, TCSAFLUSH, &saved);
  Say("\n");
  return key;
}

bool HaveTty() {
  TtyPrompt tty;
  return tty.Open();
}
