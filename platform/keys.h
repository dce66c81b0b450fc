// Keys: what the console gives for one key press (KeyPress, ReadKeyPress),
// the PC scan codes of the extended keys, and the program's own key codes,
// where an ordinary key is its character code and an extended key (0 then
// its scan code from the console) becomes one code.
#pragma once

#include <bitset>
#include <cstdint>
#include <initializer_list>

enum KeyCode : uint8_t {
  KeyCtrlC = 3,  // also what Ctrl-Break gives
  KeyDel = 7,
  KeyBackspace = 8,
  KeyTab = 9,
  KeyEnter = 13,
  KeyEsc = 27,
  KeyRubout = 127,  // the byte some terminals send for Backspace
  KeyLeft = 234,
  KeyRight = 235,
  KeyUp = 236,
  KeyDown = 237,
  KeyF10 = 240,
  KeyF1 = 241,
  KeyF2 = 242,
  KeyF3 = 243,
  KeyF4 = 244,
  KeyF5 = 245,
  KeyF6 = 246,
  KeyF7 = 247,
  KeyF8 = 248,
  KeyF9 = 249,
  KeyHome = 250,
  KeyEnd = 251,
  KeyPgUp = 252,
  KeyPgDn = 253,
};

// PC scan codes of the extended keys the program knows.
enum ScanCode : uint8_t {
  ScanAltD = 32,
  ScanAltL = 38,
  ScanF1 = 59,
  ScanF2 = 60,
  ScanF3 = 61,
  ScanF4 = 62,
  ScanF5 = 63,
  ScanF6 = 64,
  ScanF7 = 65,
  ScanF8 = 66,
  ScanF9 = 67,
  ScanF10 = 68,
  ScanHome = 71,
  ScanUp = 72,
  ScanPgUp = 73,
  ScanLeft = 75,
  ScanRight = 77,
  ScanEnd = 79,
  ScanDown = 80,
  ScanPgDn = 81,
  ScanIns = 82,
  ScanDel = 83,
  ScanCtrlEnd = 117,
  ScanCtrlHome = 119,
  ScanCtrlF10 = 103,
  ScanAltF10 = 113,
};

// A set of key codes, any of the 256 values.
class KeySet {
 public:
  KeySet(std::initializer_list<uint8_t> codes) {
    for (uint8_t c : codes) bits_.set(c);
  }
  bool Contains(uint8_t code) const { return bits_.test(code); }

 private:
  std::bitset<256> bits_;
};

// One key press as the console gives it: an ordinary key's character code,
// or an extended key's scan code.
// The cells of code page 437 that the key codes share (234 to 253: Omega,
// the degree sign ...). Typed on the terminal, such a character comes as an
// extended key with its cell as the scan code, which no PC key has, so that
// a typed degree sign never acts as F8.
inline constexpr uint8_t kFirstKeyCell = 234, kLastKeyCell = 253;

struct KeyPress {
  bool extended = false;
  uint8_t code = 0;

  bool Is(uint8_t character) const { return !extended && code == character; }
  bool IsScan(uint8_t scan) const { return extended && code == scan; }
  bool operator==(const KeyPress&) const = default;
  // A typed character of the cells the key codes share; code is its cell.
  bool IsSharedCell() const { return extended && code >= kFirstKeyCell && code <= kLastKeyCell; }
};

// Waits for one whole key press: an extended key's two bytes are read
// together, so no half of one is ever taken for a key of its own.
KeyPress ReadKeyPress();

// True when Esc is among the key presses waiting; the others before it are
// read and dropped. Never waits.
bool EscWaiting();
// EscWaiting for a loop that asks once per line of text: the calls that need
// no look at the keyboard are answered inline (console::KeyPressedInLoop).
bool EscWaitingInLoop();
