#include "ui/field_editor.h"

#include "platform/console.h"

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
  console::screen().GotoAbsolute(1, 25);
  console::Write(line);
}
