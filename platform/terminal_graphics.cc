/*
 * Settles how pictures can be shown and how many pixels a character cell covers, and keeps both in
 * one shared state. ChooseGraphics tries the cheap sources first: the window size, the environment
 * override, then the terminal's name. Only if these leave the choice open does it send the queries
 * and parse the replies. Replies arrive as keyboard input, so this has to run before anything else
 * reads the keyboard. CellPixels refreshes the cell size on each call, while the graphics choice
 * stays as set.
 */
#include "platform/terminal_graphics.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "platform/clock.h"
#include "platform/program_state.h"

namespace {

// A terminal that answers nothing is given this long.
constexpr int kAnswerWaitMs = 400;
constexpr int kDefaultCellWidth = 10, kDefaultCellHeight = 20;

struct GraphicsState {
  Graphics graphics = Graphics::kCells;
  int cellWidth = 0, cellHeight = 0;  // 0: not known
};

GraphicsState& State() { return ModuleState<GraphicsState>(); }

// An unset or empty variable leaves the choice open. A word other than kitty or sixel forces
// cells, and the terminal is then not asked.
bool Forced(Graphics* graphics) {
  const char* forced = std::getenv("QUIRETTE_GRAPHICS");
  if (!forced || !*forced) return false;
  if (std::strcmp(forced, "kitty") == 0) {
    *graphics = Graphics::kKitty;
  } else if (std::strcmp(forced, "sixel") == 0) {
    *graphics = Graphics::kSixel;
  } else {
    *graphics = Graphics::kCells;
  }
  return true;
}

bool EnvIs(const char* name, const char* value) {
  const char* v = std::getenv(name);
  return v && std::strcmp(v, value) == 0;
}

// The terminal says it speaks the kitty protocol. Inside tmux these names
// describe the terminal around tmux, which passes no pictures on.
bool NamesKittyTerminal() {
  if (std::getenv("TMUX")) return false;
  return EnvIs("TERM", "xterm-kitty") || std::getenv("KITTY_WINDOW_ID") ||
         EnvIs("TERM", "xterm-ghostty") || EnvIs("TERM_PROGRAM", "ghostty") ||
         EnvIs("TERM_PROGRAM", "WezTerm");
}

// The primary device attributes reply, "ESC [ ? params c", ends the answers.
std::size_t DeviceAttributesAt(std::string_view replies) {
  std::size_t at = replies.find("\x1b[?");
  while (at != std::string_view::npos) {
    // For "ESC [ ? 62;4c" the scan starts after the three-character prefix and stops at 'c', so
    // the match is accepted. A sequence with another final letter is passed over, and one cut off
    // before its end is not yet a match.
    std::size_t end = replies.find_first_not_of("0123456789;", at + 3);
    if (end != std::string_view::npos && replies[end] == 'c') return at;
    at = replies.find("\x1b[?", at + 3);
  }
  return std::string_view::npos;
}

std::string ReadReplies(int in_fd) {
  std::string replies;
  // One deadline covers all the replies together; each poll gets only the time left.
  const int64_t end = MonotonicMs() + kAnswerWaitMs;
  for (;;) {
    const int64_t left = end - MonotonicMs();
    if (left <= 0) break;
    pollfd p{in_fd, POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(left)) <= 0) break;
    char buffer[256];
    const ssize_t n = ::read(in_fd, buffer, sizeof buffer);
    if (n <= 0) break;
    replies.append(buffer, static_cast<std::size_t>(n));
    // The whole text is searched again after each read, because a reply may be split between two
    // reads. This reply answers the last query, so there is nothing more to wait for.
    if (DeviceAttributesAt(replies) != std::string_view::npos) break;
  }
  return replies;
}

std::string AskTerminal(int in_fd, int out_fd) {
  termios saved;
  if (::tcgetattr(in_fd, &saved) != 0) return {};
  termios raw = saved;
  // The replies contain no newline, so line mode would hold them back, and echo would print them
  // on the screen.
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  // With both values 0 a read returns at once with what is there; the waiting is left to poll.
  raw.c_cc[VMIN] = 0;
  raw.c_cc[VTIME] = 0;
  if (::tcsetattr(in_fd, TCSANOW, &raw) != 0) return {};
  const std::string_view query = QueryText();
  std::string replies;
  // If the query was not written in full, the replies stay empty and the saved mode is still put
  // back.
  if (::write(out_fd, query.data(), query.size()) == static_cast<ssize_t>(query.size()))
    replies = ReadReplies(in_fd);
  ::tcsetattr(in_fd, TCSANOW, &saved);
  return replies;
}

}  // namespace

std::string_view QueryText() {
  return "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\"
         "\x1b[16t"
         "\x1b[c";
}

Graphics GraphicsFromReplies(std::string_view replies) {
  // Kitty is tested first, so a terminal that offers sixel as well gets kitty.
  if (replies.find("\x1b_Gi=31;OK") != std::string_view::npos) return Graphics::kKitty;
  const std::size_t at = DeviceAttributesAt(replies);
  if (at == std::string_view::npos) return Graphics::kCells;
  std::string_view params = replies.substr(at + 3);
  params = params.substr(0, params.find('c'));
  // The first parameter is the terminal's class; 4 among the rest: sixel.
  std::size_t start = params.find(';');
  while (start != std::string_view::npos) {
    std::size_t next = params.find(';', start + 1);
    // Whole parameters are compared, so 14 or 42 does not count. In "62;4;22" start is 2 and next
    // is 4, which leaves "4". For the last parameter next is npos and the rest of the text is
    // taken.
    if (params.substr(start + 1, next == std::string_view::npos ? next : next - start - 1) == "4")
      return Graphics::kSixel;
    start = next;
  }
  return Graphics::kCells;
}

// Height comes first: "ESC [ 6;20;10t" gives height 20 and width 10. The outputs are written only
// on success.
bool CellSizeFromReplies(std::string_view replies, int* width, int* height) {
  std::size_t at = replies.find("\x1b[6;");
  if (at == std::string_view::npos) return false;
  int h = 0, w = 0;
  std::size_t i = at + 4;
  // The bound stops the number at five digits, so it cannot overflow; a sixth digit then fails the
  // test for the separator.
  while (i < replies.size() && replies[i] >= '0' && replies[i] <= '9' && h < 10000)
    h = h * 10 + (replies[i++] - '0');
  if (i >= replies.size() || replies[i++] != ';') return false;
  while (i < replies.size() && replies[i] >= '0' && replies[i] <= '9' && w < 10000)
    w = w * 10 + (replies[i++] - '0');
  if (i >= replies.size() || replies[i] != 't' || w <= 0 || h <= 0) return false;
  *width = w;
  *height = h;
  return true;
}

void ChooseGraphics(int in_fd, int out_fd) {
  GraphicsState& s = State();
  winsize ws{};
  // Terminals may report 0 pixels, which would give no usable size. With 800 pixels over 80
  // columns a cell is 10 wide.
  if (::ioctl(out_fd, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0 && ws.ws_xpixel > 0 &&
      ws.ws_ypixel > 0) {
    s.cellWidth = ws.ws_xpixel / ws.ws_col;
    s.cellHeight = ws.ws_ypixel / ws.ws_row;
  }
  // The size is read before this return, so a forced choice has it too.
  if (Forced(&s.graphics)) return;
  if (NamesKittyTerminal()) {
    s.graphics = Graphics::kKitty;
    return;
  }
  const std::string replies = AskTerminal(in_fd, out_fd);
  s.graphics = GraphicsFromReplies(replies);
  int w = 0, h = 0;
  // A size from the window is kept; the reply only fills in a missing one.
  if (s.cellWidth == 0 && CellSizeFromReplies(replies, &w, &h)) {
    s.cellWidth = w;
    s.cellHeight = h;
  }
}

Graphics TerminalGraphics() { return State().graphics; }

void CellPixels(int* width, int* height) {
  GraphicsState& s = State();
  // A terminal whose font changed size since the start tells the new size.
  winsize ws{};
  // When this gives nothing, the size found earlier stays, and the defaults apply only if there
  // was none.
  if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0 &&
      ws.ws_xpixel > 0 && ws.ws_ypixel > 0) {
    s.cellWidth = ws.ws_xpixel / ws.ws_col;
    s.cellHeight = ws.ws_ypixel / ws.ws_row;
  }
  *width = s.cellWidth > 0 ? s.cellWidth : kDefaultCellWidth;
  *height = s.cellHeight > 0 ? s.cellHeight : kDefaultCellHeight;
}

void SetTerminalGraphics(Graphics graphics) { State().graphics = graphics; }
