// Turns what the terminal delivers (characters and ncurses key codes) into
// key presses in the PC convention: an ordinary key is its character code,
// an extended key is 0 followed by its scan code. Pure: it needs no terminal.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/keys.h"

// One input as wget_wch returns it.
struct TermInput {
  bool is_key_code = false;  // true: value is an ncurses KEY_ code
  int value = 0;             // the key code, or the character (Unicode)
  // For key codes above the fixed ones: the terminfo capability name that
  // keyname() gives, such as "kHOM5" for Ctrl-Home.
  std::string name;
};

// Decodes one burst (every input that was waiting at one time). An Esc
// followed in the same burst by a letter, a digit or F1..F10 is the Alt
// chord; an Esc at the end of a burst is the Esc key itself. An Esc "[" or
// an Esc "O" followed by more that ncurses passed on as characters is a
// control sequence (CSI or SS3): the xterm form of a PC key where it is one,
// else dropped whole.
//
// A character beyond ASCII is its code page 437 cell; one of the cells the
// key codes share is an extended key (platform/keys.h, kFirstKeyCell); a
// character the code page lacks is no key press.
void DecodeKeys(const std::vector<TermInput>& burst, std::deque<uint8_t>& out);
// True for a typed character that the code page lacks, refused at once.
bool IsUntypableCharacter(const TermInput& in);

// The code page 437 character a Unicode character stands for; -1 when the
// code page has none.
int UnicodeToCp437(int ch);
// The Unicode character shown for a code page 437 character (the control
// range shows its PC glyphs: 1 a face, 3 a heart ...; 0 shows a blank).
int Cp437ToUnicode(uint8_t ch);
