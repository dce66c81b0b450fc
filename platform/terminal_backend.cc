#include "platform/terminal_backend.h"

#include <curses.h>
#include <langinfo.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/exit.h"
#include "platform/key_decoder.h"
#include "platform/program_state.h"
#include "platform/signals.h"
#include "platform/terminal_capabilities.h"
#include "platform/terminal_graphics.h"
#include "platform/terminal_size.h"

namespace {

// How long one wait for input lasts before the signal flag is looked at.
constexpr int kWaitSliceMs = 50;
// Tones closer together than this ring the bell only once.
constexpr int kBellGapMs = 50;
// A lone Esc is known after this long without a following byte.
constexpr int kEscDelayMs = 25;

// How long a terminal asked to grow has to take its new size.
constexpr int kGrowWaitMs = 500;

constexpr const char kTooSmall[] = "QUIRETTE needs at least 80 x 25 characters: please enlarge";

// PC colour numbers (blue 1, green 2, cyan 3, red 4 ...) as curses colours.
constexpr short kCursesColour[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                    COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

bool FitsScreen(TerminalSize size) {
  return size.cols >= Screen::kCols && size.rows >= Screen::kRows;
}

bool CodesetIsUtf8() {
  const char* cs = nl_langinfo(CODESET);
  return cs && (std::strcmp(cs, "UTF-8") == 0 || std::strcmp(cs, "utf8") == 0);
}

}  // namespace

bool TerminalBackend::Start(std::string* why, FILE* in, FILE* out, const char* term) {
  if (active_) return true;
  if (!in) in = stdin;
  if (!out) out = stdout;
  // Only the categories the program uses: the character set (the terminal's
  // characters and their widths) and the system's messages. Numbers go to
  // the printer and into quirette.cfg with a decimal point, whatever the
  // user's locale writes, so LC_NUMERIC stays "C" with the others, which
  // would only cost the start reading their files.
  std::setlocale(LC_CTYPE, "");
  std::setlocale(LC_MESSAGES, "");
  // The screen holds code page 437 glyphs; they reach the terminal as UTF-8.
  if (!CodesetIsUtf8()) std::setlocale(LC_CTYPE, "C.UTF-8");
  termios saved_mode;
  const bool have_saved_mode = ::tcgetattr(fileno(out), &saved_mode) == 0;

  const char* name = term ? term : std::getenv("TERM");
  const std::string refusal =
      std::string("QUIRETTE cannot work on this terminal (TERM=") + (name ? name : "") + ")";
  if (const char* missing = MissingTerminalCapability(term, fileno(out))) {
    *why = refusal + ": it cannot " + missing + ". Try TERM=xterm-256color.";
    return false;
  }
  term_ = newterm(term, out, in);
  if (!term_) {
    *why = refusal + ".";
    return false;
  }
  set_term(term_);
  out_ = out;
  set_escdelay(kEscDelayMs);
  raw();  // Ctrl-C, Ctrl-S, Ctrl-Q and Ctrl-Z arrive as keys the forms and the editor use
  noecho();
  nonl();  // Enter reads as 13
  keypad(stdscr, TRUE);
  intrflush(stdscr, FALSE);
  scrollok(stdscr, FALSE);

  colours_ = ColourMode::kMono;
  if (has_colors() && start_color() == OK) {
    if (COLORS >= 16 && COLOR_PAIRS >= 128) {
      colours_ = ColourMode::kSixteen;
      for (int bg = 0; bg < 8; ++bg)
        for (int fg = 0; fg < 16; ++fg)
          if (bg * 16 + fg > 0)
            init_pair(static_cast<short>(bg * 16 + fg),
                      static_cast<short>(kCursesColour[fg & 7] + (fg & 8)), kCursesColour[bg]);
    } else if (COLORS >= 8 && COLOR_PAIRS >= 64) {
      colours_ = ColourMode::kEight;
      for (int bg = 0; bg < 8; ++bg)
        for (int fg = 0; fg < 8; ++fg)
          if (bg * 8 + fg > 0)
            init_pair(static_cast<short>(bg * 8 + fg), kCursesColour[fg], kCursesColour[bg]);
    }
  }
  SetEmergencyRestore(fileno(out), have_saved_mode ? &saved_mode : nullptr);
  active_ = true;
  full_redraw_ = true;
  cursor_visible_ = -1;
  return true;
}

void TerminalBackend::Shutdown() {
  if (!active_) return;
  SetPicture(nullptr);
  active_ = false;
  SetEmergencyRestore(-1, nullptr);
  curs_set(1);
  attrset(A_NORMAL);
  endwin();
  delscreen(term_);
  term_ = nullptr;
}

bool TerminalBackend::TooSmall() const { return COLS < Screen::kCols || LINES < Screen::kRows; }

void TerminalBackend::ShowTooSmall() {
  // Half a screen would be misleading: nothing of the program shows until
  // the terminal is large enough again, then all of it is drawn anew.
  attrset(A_NORMAL);
  erase();
  mvaddnstr(0, 0, kTooSmall, COLS);
  curs_set(0);
  cursor_visible_ = 0;
  refresh();
  full_redraw_ = true;
  showing_notice_ = true;
}

void TerminalBackend::Draw(int col, int row, Cell cell) {
  int fg = cell.attr & 0x0F;
  int bg = (cell.attr >> 4) & 0x07;
  attr_t attrs = (cell.attr & 0x80) ? A_BLINK : A_NORMAL;
  short pair = 0;
  int ch = Cp437ToUnicode(cell.ch);
  switch (colours_) {
    case ColourMode::kSixteen:
      pair = static_cast<short>(bg * 16 + fg);
      break;
    case ColourMode::kEight:
      pair = static_cast<short>(bg * 8 + (fg & 7));
      if (fg & 8) attrs |= A_BOLD;
      break;
    case ColourMode::kMono:
      if (bg != 0) attrs |= A_REVERSE;
      if (fg & 8) attrs |= A_BOLD;
      break;
  }
  if (fg == bg) {
    ch = ' ';  // text in its own background colour cannot be seen
    if (pair == 0 && colours_ != ColourMode::kMono) pair = 7;  // pair 0 is the terminal's own
  }
  wchar_t text[2] = {static_cast<wchar_t>(ch), 0};
  cchar_t cc;
  setcchar(&cc, text, attrs, pair, nullptr);
  mvadd_wch(row - 1, col - 1, &cc);
}

void TerminalBackend::Present(const Screen& screen, uint16_t cursor_shape) {
  ActOnSignal();
  if (!active_) return;
  last_screen_ = &screen;
  last_shape_ = cursor_shape;
  if (TooSmall()) {
    if (!showing_notice_) ShowTooSmall();
    return;
  }
  showing_notice_ = false;
  bool changed = full_redraw_ || screen.Version() != drawn_version_;
  if (full_redraw_) picture_drawn_ = false;
  if (changed) {
    if (full_redraw_) erase();
    for (int row = 1; row <= Screen::kRows; ++row) {
      // Most updates change a few cells of one row: the others are passed
      // over whole.
      static_assert(sizeof(Cell) == 2, "a row of cells compares as bytes");
      if (!full_redraw_ &&
          std::memcmp(&screen.At(1, row), drawn_[row - 1], sizeof drawn_[row - 1]) == 0)
        continue;
      for (int col = 1; col <= Screen::kCols; ++col) {
        const Cell& cell = screen.At(col, row);
        Cell& old = drawn_[row - 1][col - 1];
        if (!full_redraw_ && cell.ch == old.ch && cell.attr == old.attr) continue;
        Draw(col, row, cell);
        old = cell;
      }
    }
    drawn_version_ = screen.Version();
  }
  int visible = cursor_shape == 0x2000 ? 0 : 1;
  if (visible != cursor_visible_) {
    curs_set(visible);
    cursor_visible_ = visible;
    changed = true;
  }
  if (changed || full_redraw_) {
    full_redraw_ = false;
    move(screen.CursorRow() - 1, screen.CursorColumn() - 1);
    refresh();
  }
  if (picture_ && !picture_drawn_) DrawPicture();
}

void TerminalBackend::DrawPicture() {
  int width = 0, height = 0;
  CellPixels(&width, &height);
  // Save the cursor, draw from the picture's corner, put the cursor back:
  // ncurses goes on believing the cursor is where it left it.
  std::string bytes =
      "\x1b"
      "7\x1b[" +
      std::to_string(picture_->row) + ";" + std::to_string(picture_->col) + "H";
  bytes += picture_->show(width, height);
  bytes +=
      "\x1b"
      "8";
  std::fwrite(bytes.data(), 1, bytes.size(), out_);
  std::fflush(out_);
  picture_drawn_ = true;
}

void TerminalBackend::SetPicture(const PictureOverlay* picture) {
  if (!active_) return;
  // A picture of the same block is drawn over the one before.
  const bool same_block = picture && picture_ && picture->col == picture_->col &&
                          picture->row == picture_->row && picture->cols == picture_->cols &&
                          picture->rows == picture_->rows;
  if (picture_ && !same_block) {
    if (!picture_->remove.empty()) {
      std::fwrite(picture_->remove.data(), 1, picture_->remove.size(), out_);
      std::fflush(out_);
    } else {
      // The picture lies over the cells: only drawing them all anew,
      // from a cleared terminal, takes it away.
      full_redraw_ = true;
      clearok(curscr, TRUE);
    }
  }
  picture_ = picture ? std::make_unique<PictureOverlay>(*picture) : nullptr;
  picture_drawn_ = false;
}

void TerminalBackend::OnResize() {
  full_redraw_ = true;
  showing_notice_ = false;
  clearok(curscr, TRUE);
  if (last_screen_) Present(*last_screen_, last_shape_);
}

void TerminalBackend::ReadBurst(int first_wait_ms, std::deque<uint8_t>& queue, bool* got_input) {
  std::vector<TermInput> burst;
  bool dropped = false;
  int wait = first_wait_ms;
  for (;;) {
    wtimeout(stdscr, wait);
    wint_t ch = 0;
    int rc = wget_wch(stdscr, &ch);
    if (rc == ERR) break;
    wait = 0;  // the rest of the burst is what is already waiting
    if (rc == KEY_CODE_YES && ch == KEY_RESIZE) {
      OnResize();
      continue;
    }
    // While the notice hides the program a key would act on a screen the
    // user cannot see: it is refused with the bell instead.
    if (TooSmall()) {
      dropped = true;
      continue;
    }
    if (rc == KEY_CODE_YES) {
      const char* name = keyname(static_cast<int>(ch));
      burst.push_back({true, static_cast<int>(ch), name ? name : ""});
    } else {
      burst.push_back({false, static_cast<int>(ch), ""});
      // The field editor's refusal, as a terminal sounds it: once a burst.
      if (IsUntypableCharacter(burst.back())) dropped = true;
    }
  }
  if (dropped) Bell();
  *got_input = !burst.empty();
  DecodeKeys(burst, queue);
}

void TerminalBackend::FetchKeys(std::deque<uint8_t>& queue, int timeout_ms) {
  ActOnSignal();
  if (!active_) return;
  const std::size_t before = queue.size();
  const int64_t start = MonotonicMs();
  for (;;) {
    int wait = 0;
    if (timeout_ms != 0) {
      wait = kWaitSliceMs;
      if (timeout_ms > 0) {
        int64_t left = timeout_ms - (MonotonicMs() - start);
        if (left <= 0) return;
        if (left < wait) wait = static_cast<int>(left);
      }
    }
    bool got_input = false;
    ReadBurst(wait, queue, &got_input);
    ActOnSignal();
    // Input that decodes to no PC key (a mouse report, F40) does not end a wait.
    if (timeout_ms == 0 || queue.size() > before) return;
  }
}

void TerminalBackend::Bell() {
  if (!active_) return;
  beep();
  last_bell_ms_ = MonotonicMs();
}

void TerminalBackend::Sound(int hz) {
  // A terminal has no speaker: a tone starting after silence rings the bell
  // once; a change of pitch (the two notes of the refusal beep) does not.
  bool was_sounding = sounding_;
  sounding_ = hz > 0;
  if (!sounding_ || was_sounding || !active_) return;
  int64_t now = MonotonicMs();
  if (now - last_bell_ms_ < kBellGapMs) return;
  beep();
  last_bell_ms_ = now;
}

void TerminalBackend::Delay(int ms) {
  const int64_t end = MonotonicMs() + ms;
  for (;;) {
    ActOnSignal();
    int64_t left = end - MonotonicMs();
    if (left <= 0) return;
    SleepMs(static_cast<int>(left < kWaitSliceMs ? left : kWaitSliceMs));
  }
}

bool TerminalUsable(std::string* why) {
  if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO)) {
    *why =
        "QUIRETTE needs a terminal: run it with its input and output on a terminal, "
        "not redirected.";
    return false;
  }
  TerminalSize size;
  if (!ReadTerminalSize(STDOUT_FILENO, &size) || FitsScreen(size)) return true;
  // Emulators open at 80 x 24: ask for the row more before refusing, but
  // send no request to a terminal that would print it as text.
  if (!MissingTerminalCapability(nullptr, STDOUT_FILENO)) {
    size = GrowTerminal(STDOUT_FILENO, size, Screen::kCols, Screen::kRows, kGrowWaitMs);
    if (FitsScreen(size)) return true;
    RestoreTerminalSize();
  }
  *why = "QUIRETTE needs a terminal of at least 80 x 25 characters; this one is " +
         std::to_string(size.cols) + " x " + std::to_string(size.rows) +
         " and did not grow when asked. Make the window larger (for example with "
         "resize -s 25 80), or set 80 columns and 25 rows in the terminal's profile.";
  return false;
}

namespace {

struct TerminalState {
  std::unique_ptr<TerminalBackend> terminal;  // the terminal the program took over
  bool atexit_registered = false;
};

TerminalState& State() { return ModuleState<TerminalState>(); }

void ShutdownTerminal() {
  if (State().terminal) State().terminal->Shutdown();
  RestoreTerminalSize();
}

}  // namespace

bool InstallTerminal(std::string* why) {
  TerminalState& s = State();
  if (!s.terminal) s.terminal = std::make_unique<TerminalBackend>();
  // Asked before ncurses reads the keyboard, so the answers are not keys.
  ChooseGraphics(STDIN_FILENO, STDOUT_FILENO);
  if (!s.terminal->Start(why)) {
    RestoreTerminalSize();
    return false;
  }
  InstallSignalHandlers();
  console::SetBackend(s.terminal.get());
  AddExitHandler(ShutdownTerminal);
  // Also for an end that bypasses the exit chain (exit() from a library).
  if (!s.atexit_registered) {
    std::atexit(ShutdownTerminal);
    s.atexit_registered = true;
  }
  return true;
}
