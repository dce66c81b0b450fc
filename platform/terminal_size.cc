#include "platform/terminal_size.h"

#include <sys/ioctl.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include "platform/clock.h"
#include "platform/program_state.h"

namespace {

// How often the size is looked at while the terminal is growing.
constexpr int kPollMs = 10;

// The size GrowTerminal changed, to be put back at the end.
struct GrownTerminal {
  int fd = -1;              // -1: nothing to put back
  TerminalSize old;         // the size before the request
  TerminalSize given;       // the size the terminal took
};

GrownTerminal& Grown() { return ModuleState<GrownTerminal>(); }

// CSI 8 ; rows ; cols t: resize the text area to rows x cols characters.
void SendResize(int fd, TerminalSize size) {
  const std::string request =
      "\x1b[8;" + std::to_string(size.rows) + ";" + std::to_string(size.cols) + "t";
  // A terminal that takes no request is refused by its size afterwards.
  [[maybe_unused]] ssize_t n = ::write(fd, request.data(), request.size());
}

bool SameSize(TerminalSize a, TerminalSize b) { return a.cols == b.cols && a.rows == b.rows; }

}  // namespace

bool ReadTerminalSize(int fd, TerminalSize* size) {
  winsize ws{};
  if (::ioctl(fd, TIOCGWINSZ, &ws) != 0 || ws.ws_col == 0 || ws.ws_row == 0) return false;
  *size = {ws.ws_col, ws.ws_row};
  return true;
}

TerminalSize GrowTerminal(int fd, TerminalSize now, int cols, int rows, int wait_ms) {
  const TerminalSize wanted{std::max(now.cols, cols), std::max(now.rows, rows)};
  SendResize(fd, wanted);
  TerminalSize seen = now;
  for (int waited = 0; waited < wait_ms; waited += kPollMs) {
    SleepMs(kPollMs);
    if (!ReadTerminalSize(fd, &seen)) seen = now;
    if (seen.cols >= cols && seen.rows >= rows) break;
  }
  if (!SameSize(seen, now)) Grown() = {fd, now, seen};
  return seen;
}

void RestoreTerminalSize() {
  GrownTerminal& grown = Grown();
  if (grown.fd < 0) return;
  TerminalSize now;
  if (ReadTerminalSize(grown.fd, &now) && SameSize(now, grown.given)) SendResize(grown.fd, grown.old);
  grown = {};
}
