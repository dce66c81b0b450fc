// The one-line field editor both forms use, and the small console routines
// the forms and the soft-font screens share.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/text.h"
#include "platform/keys.h"

// Reads one key press as the program's key code: an extended key (0, then a
// scan code) is translated by the key table; unknown scan codes pass as is.
uint8_t ReadKeyCode();
// The program's code for a scan code of an extended key.
uint8_t TranslateScanCode(uint8_t scan);

// How long a text a field takes.
enum class FieldLength {
  kWidth,    // as many characters as the field is wide: a full field drops
             // its last character for one inserted
  kStorage,  // as many as its storage holds, scrolling; a full text refuses more
};

// Edits text in place, width wide at (col, row) of the window in force, in
// the reverse of the normal colours, until a key of exitKeys; returns it.
// storage is the text's capacity: it never grows beyond it. A text longer
// than the width scrolls sideways in the field as the cursor moves, and
// shows its first width characters when the field is left. A refused key
// beeps; the refused keys of a burst (a paste, keys typed ahead) share one
// beep, which waits for nothing while keys are waiting.
uint8_t EditFieldText(std::string& text, std::size_t storage, int width, int col, int row, int fg,
                      int bg, const KeySet& exitKeys, FieldLength length = FieldLength::kWidth);
template <std::size_t N>
uint8_t EditField(Text<N>& text, int width, int col, int row, int fg, int bg,
                  const KeySet& exitKeys) {
  std::string s = text.str();
  uint8_t key = EditFieldText(s, N, width, col, row, fg, bg, exitKeys);
  text = s;
  return key;
}
// What a field width wide shows of a text at rest: the text, or its first
// width characters when it is longer.
std::string FieldPart(const std::string& text, int width);
// EditField, then the text upper-cased and drawn again; the cursor is left
// just after what the field shows.
uint8_t EditFieldUpperText(std::string& text, std::size_t storage, int width, int col, int row,
                           int fg, int bg, const KeySet& exitKeys,
                           FieldLength length = FieldLength::kWidth);
template <std::size_t N>
uint8_t EditFieldUpper(Text<N>& text, int width, int col, int row, int fg, int bg,
                       const KeySet& exitKeys) {
  std::string s = text.str();
  uint8_t key = EditFieldUpperText(s, N, width, col, row, fg, bg, exitKeys);
  text = s;
  return key;
}

void ErrorBeep();
// count copies of c (at most 80); the empty text for a count below 1.
std::string RepeatChar(char c, int count);
// Letters a to z become A to Z; nothing else changes.
void UpperCaseText(std::string& text);
template <std::size_t N>
void UpperCaseText(Text<N>& text) {
  std::string s = text.str();
  UpperCaseText(s);
  text = s;
}
// One key press: true for "Y" or "y".
bool ReadYesKey();
// The message centred on a full 80-column line on screen row 25.
void ShowBottomLine(std::string_view message);
