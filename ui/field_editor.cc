#include "ui/field_editor.h"

#include "platform/console.h"
#include "platform/screen.h"

uint8_t TranslateScanCode(uint8_t scan) {
  switch (scan) {
    case ScanF1: return KeyF1;
    case ScanF2: return KeyF2;
    case ScanF3: return KeyF3;
    case ScanF4: return KeyF4;
    case ScanF5: return KeyF5;
    case ScanF6: return KeyF6;
    case ScanF7: return KeyF7;
    case ScanF8: return KeyF8;
    case ScanF9: return KeyF9;
    case ScanF10: return KeyF10;
    case ScanHome: return KeyHome;
    case ScanUp: return KeyUp;
    case ScanPgUp: return KeyPgUp;
    case ScanLeft: return KeyLeft;
    case ScanRight: return KeyRight;
    case ScanEnd: return KeyEnd;
    case ScanDown: return KeyDown;
    case ScanPgDn: return KeyPgDn;
    case ScanDel: return KeyDel;
    default: return scan;
  }
}

uint8_t ReadKeyCode() {
  uint8_t k = console::ReadKey();
  if (k != 0) return k;
  return TranslateScanCode(console::ReadKey());
}

namespace {

// The scan codes the key table knows; any other extended key is refused.
bool KnownScanCode(uint8_t scan) {
  switch (scan) {
    case ScanF1: case ScanF2: case ScanF3: case ScanF4: case ScanF5:
    case ScanF6: case ScanF7: case ScanF8: case ScanF9: case ScanF10:
    case ScanHome: case ScanUp: case ScanPgUp: case ScanLeft: case ScanRight:
    case ScanEnd: case ScanDown: case ScanPgDn: case ScanDel:
      return true;
    default:
      return false;
  }
}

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

void DrawPadded(const std::string& text, int width, int col, int row) {
  console::GotoXY(col, row);
  console::Write(text);
  console::Write(RepeatChar(' ', width - static_cast<int>(text.size())));
}

}  // namespace

uint8_t EditFieldText(std::string& text, std::size_t storage, int width, int col, int row, int fg,
                      int bg, const KeySet& exitKeys) {
  if (text.size() > storage) text.resize(storage);
  const std::size_t w = width > 0 ? static_cast<std::size_t>(width) : 0;
  SetColours(bg, fg);
  DrawPadded(text, width, col, row);
  std::size_t pos = 0;
  uint8_t code;
  for (;;) {
    PlaceCursor(col, row, pos);
    code = console::ReadKey();
    if (code == 0) {
      uint8_t scan = console::ReadKey();
      if (!KnownScanCode(scan)) {
        ErrorBeep();
        continue;
      }
      code = TranslateScanCode(scan);
    }
    if (code >= 32 && code <= 126) {
      if (pos >= w) {
        ErrorBeep();
      } else {
        // A full field loses its last character; a longer text only at its storage.
        if (text.size() == w || text.size() >= storage) {
          text.pop_back();
          if (pos > text.size()) pos = text.size();
        }
        text.insert(pos, 1, static_cast<char>(code));
        WritePart(text, pos, width);
        ++pos;
      }
    } else if (code == KeyLeft) {
      if (pos > 0) --pos; else ErrorBeep();
    } else if (code == KeyRight) {
      if (pos < text.size()) ++pos; else ErrorBeep();
    } else if (code == 1 || code == KeyHome) {
      pos = 0;
    } else if (code == 6 || code == KeyEnd) {
      pos = text.size();
    } else if (code == KeyDel) {
      if (pos < text.size()) {
        text.erase(pos, 1);
        WritePart(text, pos, width);
        console::WriteChar(' ');
      }
    } else if (code == KeyBackspace || code == 127) {
      if (pos > 0) {
        text.erase(pos - 1, 1);
        --pos;
        PlaceCursor(col, row, pos);
        WritePart(text, pos, width);
        console::WriteChar(' ');
      } else {
        ErrorBeep();
      }
    } else if (code == 25) {
      console::Write(std::string(text.size() - pos, ' '));
      text.erase(pos);
    } else if (!exitKeys.Contains(code)) {
      ErrorBeep();
    }
    if (exitKeys.Contains(code)) break;
  }
  SetColours(fg, bg);
  DrawPadded(text, width, col, row);
  return code;
}

uint8_t EditFieldUpperText(std::string& text, std::size_t storage, int width, int col, int row,
                           int fg, int bg, const KeySet& exitKeys) {
  uint8_t key = EditFieldText(text, storage, width, col, row, fg, bg, exitKeys);
  UpperCaseText(text);
  console::GotoXY(col, row);
  console::Write(text);
  return key;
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
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
}

bool ReadYesKey() {
  uint8_t k = console::ReadKey();
  if (k == 0) {
    console::ReadKey();
    return false;
  }
  return k == 'Y' || k == 'y';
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
