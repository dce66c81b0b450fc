/*
 * A background thread drains the master side into a buffer guarded by the mutex, and the test's
 * thread reads it through Take and Collected until Close ends the thread.
 */
#include "tests/pseudo_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdlib>

bool PseudoTerminal::Open(Listener listener) {
  master_ = posix_openpt(O_RDWR | O_NOCTTY);
  if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return false;
  slave_ = open(ptsname(master_), O_RDWR | O_NOCTTY);
  if (slave_ < 0) return false;
  listener_ = std::move(listener);
  collector_ = std::thread([this] {
    char buf[4096];
    while (!stop_) {
      pollfd p{master_, POLLIN, 0};
      // The 5 ms limit lets the loop notice stop_ soon even when nothing is written.
      if (poll(&p, 1, 5) <= 0) continue;
      ssize_t n = read(master_, buf, sizeof buf);
      if (n <= 0) continue;
      std::lock_guard<std::mutex> lock(mu_);
      collected_.append(buf, static_cast<std::size_t>(n));
      // The mutex is not recursive, so a listener that called Take or Collected would deadlock.
      if (listener_) listener_(collected_);
    }
  });
  return true;
}

void PseudoTerminal::Close() {
  stop_ = true;
  // Joined before the descriptors are closed, so the thread never polls or reads a closed one.
  if (collector_.joinable()) collector_.join();
  if (slave_ >= 0) close(slave_);
  if (master_ >= 0) close(master_);
  slave_ = master_ = -1;
}

void PseudoTerminal::SetSize(int cols, int rows) {
  winsize ws{};
  ws.ws_col = static_cast<unsigned short>(cols);
  ws.ws_row = static_cast<unsigned short>(rows);
  ioctl(master_, TIOCSWINSZ, &ws);
}

std::string PseudoTerminal::Take() {
  std::lock_guard<std::mutex> lock(mu_);
  std::string taken;
  taken.swap(collected_);
  return taken;
}

std::string PseudoTerminal::Collected() {
  std::lock_guard<std::mutex> lock(mu_);
  return collected_;
}
