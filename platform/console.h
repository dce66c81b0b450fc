// The program's console: one screen model, the keyboard, tones and delays,
// behind one backend. Every screen and keyboard operation of the program goes
// through these functions.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/console_backend.h"
#include "platform/screen.h"

namespace console {

// Installs the backend (not owned); nullptr leaves a silent headless console.
void SetBackend(ConsoleBackend* backend);
ConsoleBackend* Backend();
Screen& screen();

// Window, cursor and colours (coordinates from 1, relative to the window).
void Window(int left, int top, int right, int bottom);
void ClrScr();
void ClrEol();
void GotoXY(int col, int row);
int WhereX();
int WhereY();
void TextColor(int fg);
void TextBackground(int bg);

// Ordinary text output; byte 7 rings the bell and takes no cell.
void Write(std::string_view s);
void WriteChar(uint8_t c);
void WriteLn(std::string_view s = {});

// True when a key press is waiting. Cheap: it asks the backend only every
// few milliseconds, so the print engine may call it once per line.
bool KeyPressed();
// KeyPressed for loops that ask once per line: the same answers, with the
// calls that need no look at the keyboard answered inline.
namespace detail {
// How many coming calls may answer false without looking: above 0 only while
// no key is queued and the backend throttles its polls.
extern unsigned quietPolls;
}  // namespace detail
inline bool KeyPressedInLoop() {
  if (detail::quietPolls != 0) {
    --detail::quietPolls;
    return false;
  }
  return KeyPressed();
}
// Waits for a key; an extended key reads as 0, then its scan code.
uint8_t ReadKey();
// Waits at most timeout_ms for a key press; true when one is waiting. For
// loops that do a little work between looks at the keyboard.
bool WaitForKey(int timeout_ms);
// Drops every key press already waiting.
void FlushKeys();
// A line typed with Backspace editing, ended by Enter; at most max characters.
std::string ReadLine(std::size_t max = 255);

void Sound(int hz);
void NoSound();
void Delay(int ms);

// BIOS-style cursor shape: 0x2000 hides the cursor.
uint16_t CursorShape();
void SetCursorShape(uint16_t shape);

bool BreakCheck();
void SetBreakCheck(bool on);

// BIOS keyboard lock flags (bits 4 to 6).
uint8_t LockFlags();

// Draws the screen now (the console draws by itself whenever it waits).
void Present();

// Runs before every wait for a key or a delay, so printer output that is
// still buffered reaches the printer before the program waits for the user.
void SetBeforeWaitHook(std::function<void()> hook);

// Start-up state: blank screen, whole window, grey on black, empty queue.
void Reset();

}  // namespace console
