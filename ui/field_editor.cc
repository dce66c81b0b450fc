#include "ui/field_editor.h"

#include "platform/ascii.h"
#include "platform/console.h"
#include "platform/key_decoder.h"
#include "platform/keys.h"
#include "platform/screen.h"

namespace {

struct ExtendedKey {
  uint8_t scan;
  uint8_t code;
};

constexpr ExtendedKey kExtendedKeys[] = {
    {ScanF1, KeyF1},     {ScanF2, KeyF2},     {ScanF3, KeyF3},       {ScanF4, KeyF4},
    {ScanF5, KeyF5},     {ScanF6, KeyF6},     {ScanF7, KeyF7},       {ScanF8, KeyF8},
    {ScanF9, KeyF9},     {ScanF10, KeyF10},   {ScanHome, KeyHome},   {ScanUp, KeyUp},
    {ScanPgUp, KeyPgUp}, {ScanLeft, KeyLeft}, {ScanRight, KeyRight}, {ScanEnd, KeyEnd},
    {ScanDown, KeyDown}, {ScanPgDn, KeyPgDn}, {ScanDel, KeyDel},
};

const ExtendedKey* FindScanCode(uint8_t scan) {
  for (const ExtendedKey& k : kExtendedKeys)
    if (k.scan == scan) return &k;
  return nullptr;
}

// A field takes ASCII and the letters, signs, Greek and maths of code page
// 437; the shades and line-drawing cells (176 to 223) belong to frames.
bool IsFieldCharacter(uint8_t code) {
  return (code >= 32 && code <= 126) || (code >= 128 && code <= 175) || code >= 224;
}

}  // namespace

uint8_t TranslateScanCode(uint8_t scan) {
  const ExtendedKey* k = FindScanCode(scan);
  return k ? k->code : scan;
}

uint8_t ReadKeyCode() {
  const KeyPress key = ReadKeyPress();
  return key.extended ? TranslateScanCode(key.code) : key.code;
}

namespace {

// Where character pos of a field stands. A text longer than the room left on
// its row wraps on to the next row, as writing it does, and so does the cursor.
void PlaceCursor(int col, int row, std::size_t pos) {
  Screen& s = console::screen();
  int windowWidth = s.WindowRight() - s.WindowLeft() + 1;
  int offset = col - 1 + static_cast<int>(pos);
  console::GotoXY(offset % windowWidth + 1, row + offset / windowWidth);
}

void WritePart(const std::string& text, std::size_t from, int width) {
  if (from < text.size()) console::Write(std::string_view(text).substr(from, width));
}

void SetColours(int fg, int bg) {
  console::TextColor(fg);
  console::TextBackground(bg);
}

// The field's text from character first on, as much as the width holds when
// the text is longer than the field, then blanks to the width.
void DrawField(const std::string& text, std::size_t first, int width, int col, int row) {
  std::string shown = text;
  if (width > 0 && text.size() > static_cast<std::size_t>(width))
    shown = text.substr(first, static_cast<std::size_t>(width));
  console::GotoXY(col, row);
  console::Write(shown);
  console::Write(RepeatChar(' ', width - static_cast<int>(shown.size())));
}

// Tells refused keys typed one by one, each of which gets the refusal beep,
// from those of a burst, which share one.
class Refusals {
 public:
  // Before each key is read: a key not waiting yet begins a new burst.
  void BeforeKey() {
    if (!console::KeyPressed()) beeped_ = false;
  }
  void Refuse() {
    if (beeped_) return;
    beeped_ = true;
    if (!console::KeyPressed()) return ErrorBeep();
    // The rest of the burst is waiting: a beep that holds it up for no one.
    console::Sound(880);
    console::NoSound();
  }

 private:
  bool beeped_ = false;
};

}  // namespace

uint8_t EditFieldText(std::string& text, std::size_t storage, int width, int col, int row, int fg,
                      int bg, const KeySet& exitKeys, FieldLength length) {
  if (text.size() > storage) text.resize(storage);
  const std::size_t w = width > 0 ? static_cast<std::size_t>(width) : 0;
  const bool growing = length == FieldLength::kStorage;
  SetColours(bg, fg);
  DrawField(text, 0, width, col, row);
  std::size_t pos = 0;
  // A text longer than its field is shown through a window of the field's
  // width that follows the cursor; first the first character shown.
  std::size_t first = 0;
  bool scrolled = false;
  Refusals refusals;
  uint8_t code;
  for (;;) {
    const bool scrolling = text.size() > w && w > 0;
    if (scrolling) {
      if (pos < first) first = pos;
      if (pos >= first + w) first = pos - w + 1;
      DrawField(text, first, width, col, row);
      PlaceCursor(col, row, pos - first);
    } else {
      // A text that no longer scrolls is drawn whole once, from its start.
      if (scrolled) DrawField(text, 0, width, col, row);
      first = 0;
      PlaceCursor(col, row, pos);
    }
    scrolled = scrolling;
    refusals.BeforeKey();
    const KeyPress key = ReadKeyPress();
    // A plain code from 234 on is the key of that code; a character of those
    // cells typed on the terminal comes as an extended key.
    const bool keyCell = key.code >= kFirstKeyCell && key.code <= kLastKeyCell;
    const bool character = key.extended == keyCell;
    // Keys the table does not know are refused rather than typed as the
    // character their scan code happens to equal.
    if (key.extended && !character && !FindScanCode(key.code)) {
      refusals.Refuse();
      continue;
    }
    code = key.extended && !character ? TranslateScanCode(key.code) : key.code;
    // While the field scrolls it is drawn whole before each key, not by parts.
    const bool drawParts = !scrolling;
    if (character && IsFieldCharacter(code)) {
      if (growing ? text.size() >= storage : pos >= w && !scrolling) {
        refusals.Refuse();
      } else {
        // A full field loses its last character; a longer text only at its storage.
        if (!growing && (text.size() == w || text.size() >= storage)) {
          text.pop_back();
          if (pos > text.size()) pos = text.size();
        }
        text.insert(pos, 1, static_cast<char>(code));
        // A text that outgrows the field is drawn whole before the next key.
        if (drawParts && text.size() <= w) WritePart(text, pos, width);
        ++pos;
      }
      continue;  // a character is never the exit key of its code
    } else if (code == KeyLeft) {
      if (pos > 0)
        --pos;
      else
        refusals.Refuse();
    } else if (code == KeyRight) {
      if (pos < text.size())
        ++pos;
      else
        refusals.Refuse();
    } else if (code == 1 || code == KeyHome) {
      pos = 0;
    } else if (code == 6 || code == KeyEnd) {
      pos = text.size();
    } else if (code == KeyDel) {
      if (pos < text.size()) {
        text.erase(pos, 1);
        if (drawParts) {
          WritePart(text, pos, width);
          console::WriteChar(' ');
        }
      }
    } else if (code == KeyBackspace || code == KeyRubout) {
      if (pos > 0) {
        text.erase(pos - 1, 1);
        --pos;
        if (drawParts) {
          PlaceCursor(col, row, pos);
          WritePart(text, pos, width);
          console::WriteChar(' ');
        }
      } else {
        refusals.Refuse();
      }
    } else if (code == 25) {
      if (drawParts) console::Write(std::string(text.size() - pos, ' '));
      text.erase(pos);
    } else if (!exitKeys.Contains(code)) {
      refusals.Refuse();
    }
    if (exitKeys.Contains(code)) break;
  }
  SetColours(fg, bg);
  DrawField(text, 0, width, col, row);
  return code;
}

uint8_t EditFieldUpperText(std::string& text, std::size_t storage, int width, int col, int row,
                           int fg, int bg, const KeySet& exitKeys, FieldLength length) {
  uint8_t key = EditFieldText(text, storage, width, col, row, fg, bg, exitKeys, length);
  UpperCaseText(text);
  console::GotoXY(col, row);
  console::Write(FieldPart(text, width));
  return key;
}

std::string FieldPart(const std::string& text, int width) {
  if (width <= 0 || text.size() <= static_cast<std::size_t>(width)) return text;
  return text.substr(0, static_cast<std::size_t>(width));
}

void ErrorBeep() {
  console::Sound(880);
  console::Delay(100);
  console::Sound(440);
  console::Delay(100);
  console::NoSound();
}

std::string RepeatChar(char c, int count) {
  if (count < 1) return {};
  if (count > 80) count = 80;
  return std::string(static_cast<std::size_t>(count), c);
}

void UpperCaseText(std::string& text) {
  for (char& c : text) c = UpperAscii(c);
}

bool ReadYesKey() {
  const KeyPress key = ReadKeyPress();
  return key.Is('Y') || key.Is('y');
}

void ShowBottomLine(std::string_view message) {
  std::string msg(message.substr(0, 80));
  std::string line(static_cast<std::size_t>((80 - static_cast<int>(msg.size())) / 2), ' ');
  line += msg;
  line.resize(80, ' ');
  // Written in place: going through the ordinary output would move past the
  // last cell and scroll the window in force when it reaches row 25.
  Screen& s = console::screen();
  s.WriteAt(1, 25, line, s.TextAttr());
}
