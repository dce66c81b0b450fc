// The seam between the console model and what shows it: the terminal
// (ncurses) for users, a headless backend for tests.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>

class Screen;

// A picture in the terminal's own graphics over a block of cells, which
// know nothing of it: drawn after the cells, again after every drawing of
// the whole screen (a resize).
struct PictureOverlay {
  int col = 1, row = 1;  // the top-left cell
  int cols = 0, rows = 0;
  // The bytes that show it from the cursor, for cells of this many pixels.
  std::function<std::string(int cell_width, int cell_height)> show;
  // The bytes that take it away; empty: drawing the cells again does.
  std::string remove;
};

class ConsoleBackend {
 public:
  virtual ~ConsoleBackend() = default;

  // Appends the bytes of waiting key presses to queue in the PC convention
  // (a character code, or 0 followed by a scan code). timeout_ms 0 only
  // looks; otherwise the program is waiting for a key: block until at least
  // one press arrives, or at most timeout_ms (-1: no limit).
  virtual void FetchKeys(std::deque<uint8_t>& queue, int timeout_ms) = 0;
  // Shows the screen and the cursor (shape 0x2000 hides it).
  virtual void Present(const Screen& screen, uint16_t cursor_shape) = 0;
  virtual void Bell() = 0;
  virtual void Sound(int hz) = 0;
  virtual void NoSound() = 0;
  virtual void Delay(int ms) = 0;
  // BIOS keyboard flags: bit 4 Scroll Lock, bit 5 Num Lock, bit 6 Caps Lock.
  virtual uint8_t LockFlags() = 0;
  // A terminal is asked for keys only every few milliseconds; a scripted
  // backend answers every poll, so tests see keys at exact points.
  virtual bool ThrottlePolls() const { return true; }
  // Shows the picture over the cells until the next call; nullptr takes it
  // away. A backend without pictures ignores it.
  virtual void SetPicture(const PictureOverlay* picture) { (void)picture; }
  // Gives the terminal back (cooked mode, visible cursor); safe to call twice.
  virtual void Shutdown() {}
};
