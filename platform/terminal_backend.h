// The console backend for users: ncursesw shows the screen model on the
// terminal and delivers the keyboard in the PC convention.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "platform/console_backend.h"
#include "platform/screen.h"

struct screen;  // ncurses' SCREEN

class TerminalBackend : public ConsoleBackend {
 public:
  ~TerminalBackend() override { Shutdown(); }

  // Takes over the terminal on the given streams (nullptr: standard input
  // and output) with the given terminal type (nullptr: $TERM). False, with a
  // one-line reason, when ncurses cannot work on it.
  bool Start(std::string* why, FILE* in = nullptr, FILE* out = nullptr, const char* term = nullptr);

  void FetchKeys(std::deque<uint8_t>& queue, int timeout_ms) override;
  void Present(const Screen& screen, uint16_t cursor_shape) override;
  void Bell() override;
  void Sound(int hz) override;
  void NoSound() override { sounding_ = false; }
  void Delay(int ms) override;
  // A terminal does not tell a program the state of its lock keys.
  uint8_t LockFlags() override { return 0; }
  void SetPicture(const PictureOverlay* picture) override;
  void Shutdown() override;

 private:
  enum class ColourMode { kMono, kEight, kSixteen };

  void Draw(int col, int row, Cell cell);
  void OnResize();
  bool TooSmall() const;
  void ShowTooSmall();
  void DrawPicture();
  void ReadBurst(int first_wait_ms, std::deque<uint8_t>& queue, bool* got_input);

  struct screen* term_ = nullptr;
  bool active_ = false;
  ColourMode colours_ = ColourMode::kMono;
  Cell drawn_[Screen::kRows][Screen::kCols];
  bool full_redraw_ = true;
  bool showing_notice_ = false;  // the terminal is too small, its notice shows
  uint64_t drawn_version_ = 0;
  int cursor_visible_ = -1;  // as last set with curs_set
  const Screen* last_screen_ = nullptr;
  uint16_t last_shape_ = 0x0607;
  FILE* out_ = nullptr;
  std::unique_ptr<PictureOverlay> picture_;
  bool picture_drawn_ = false;  // since the last drawing of the whole screen
  bool sounding_ = false;
  int64_t last_bell_ms_ = -1000;
};

// Whether the program can run on its standard input and output: both must
// be a terminal of at least 80 x 25. False with a one-line message saying
// what is needed.
bool TerminalUsable(std::string* why);

// Starts the terminal backend for the program: console output goes to it,
// SIGINT, SIGTERM, SIGHUP and the other ending signals end the program
// through the exit chain, and the
// terminal is given back at every end (an exit handler, an atexit handler
// and, for a crash, an emergency reset). False with a one-line reason.
bool InstallTerminal(std::string* why);
