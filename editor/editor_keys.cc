// EditorRun: reading keys while the status hook is polled, recognising the
// exit sequences, and the kit's own key commands.
#include <deque>

#include "editor/editor_edit.h"
#include "editor/editor_kit.h"
#include "editor/editor_view.h"
#include "platform/console.h"
#include "platform/key_decoder.h"
#include "ui/field_editor.h"
#include "platform/keys.h"

namespace {

constexpr uint8_t kCtrlK = 11;
constexpr uint8_t kCtrlY = 25;
constexpr uint16_t kInsertCursor = 0x0607;     // underline
constexpr uint16_t kOverwriteCursor = 0x0007;  // block
constexpr uint16_t kLockBits = 0x70;

// Keys come from the start keys first, then from keys read ahead while an
// exit sequence was being tried, then from the keyboard.
class KeySource {
 public:
  KeySource(EditorState& state, std::string_view startKeys) : state_(state), start_(startKeys) {}

  EditorKey Next() {
    if (!backlog_.empty()) {
      EditorKey k = backlog_.front();
      backlog_.pop_front();
      return k;
    }
    uint8_t b = NextByte(true);
    if (b != 0) return {false, b};
    return {true, NextByte(false)};
  }
  void PutBack(EditorKey k) { backlog_.push_back(k); }

 private:
  uint8_t NextByte(bool wait) {
    if (!start_.empty()) {
      uint8_t b = static_cast<uint8_t>(start_.front());
      start_.remove_prefix(1);
      return b;
    }
    if (wait) {
      for (;;) {
        Poll();
        if (console::WaitForKey(5)) break;
      }
    }
    return console::ReadKey();
  }

  void Poll() {
    if (!state_.hook) return;
    int locks = console::LockFlags() & kLockBits;
    if (locks != state_.lastLocks) {
      state_.lastLocks = locks;
      state_.hook(kEditorLockReport, static_cast<uint16_t>(locks));
    } else {
      state_.hook(kEditorPlainPoll, 0);
    }
  }

  EditorState& state_;
  std::string_view start_;
  std::deque<EditorKey> backlog_;
};

bool IsLetter(uint8_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// After a first key that is not extended, a letter stands for its control code.
EditorKey Normalised(EditorKey k) {
  if (!k.extended && IsLetter(k.code)) k.code &= 0x1F;
  return k;
}

// 1 typed is a whole sequence of seq, 0 a strict beginning of it, -1 neither.
int Compare(const std::vector<EditorKey>& seq, const std::vector<EditorKey>& typed) {
  if (seq.empty() || typed.size() > seq.size()) return -1;
  for (std::size_t j = 0; j < typed.size(); ++j) {
    bool letterRule = j > 0 && !seq[0].extended;
    if ((letterRule ? Normalised(typed[j]) : typed[j]) != seq[j]) return -1;
  }
  return typed.size() == seq.size() ? 1 : 0;
}

// The index of the exit sequence typed, or -1; keys read ahead that form no
// sequence are left in typed for the kit's own commands.
int MatchExitSequence(const EditorState& state, KeySource& keys, std::vector<EditorKey>& typed) {
  for (;;) {
    bool beginning = false;
    for (std::size_t i = 0; i < state.exitKeys.size(); ++i) {
      int c = Compare(state.exitKeys[i], typed);
      if (c == 1) return static_cast<int>(i);
      if (c == 0) beginning = true;
    }
    if (!beginning) return -1;
    typed.push_back(keys.Next());
  }
}

enum class Outcome { kDone, kRefused, kExit };

Outcome ExtendedKey(EditorState& state, uint8_t scan) {
  switch (scan) {
    case ScanUp:
      MoveUp(state);
      break;
    case ScanDown:
      MoveDown(state);
      break;
    case ScanLeft:
      MoveLeft(state);
      break;
    case ScanRight:
      MoveRight(state);
      break;
    case ScanHome:
      MoveLineStart(state);
      break;
    case ScanEnd:
      MoveLineEnd(state);
      break;
    case ScanPgUp:
      MovePageUp(state);
      break;
    case ScanPgDn:
      MovePageDown(state);
      break;
    case ScanCtrlHome:
      MoveTextStart(state);
      break;
    case ScanCtrlEnd:
      MoveTextEnd(state);
      break;
    case ScanIns:
      state.insertMode = !state.insertMode;
      break;
    case ScanDel:
      EditDeleteChar(state);
      break;
    case ScanF10:
      return Outcome::kExit;
    default:
      // A character of the cells the key codes share, as the terminal sends it.
      if (scan >= kFirstKeyCell && scan <= kLastKeyCell) {
        if (!EditTypeChar(state, scan)) return Outcome::kRefused;
      }
      break;  // unknown keys do nothing
  }
  return Outcome::kDone;
}

Outcome PlainKey(EditorState& state, uint8_t code) {
  bool ok = true;
  switch (code) {
    case KeyBackspace:
      EditBackspace(state);
      break;
    case KeyEnter:
      ok = EditNewLine(state);
      break;
    case KeyTab:
      ok = EditTab(state);
      break;
    case kCtrlY:
      EditDeleteLine(state);
      break;
    // The WordStar cursor keys.
    case 'E' & 0x1F:
      MoveUp(state);
      break;
    case 'X' & 0x1F:
      MoveDown(state);
      break;
    case 'S' & 0x1F:
      MoveLeft(state);
      break;
    case 'D' & 0x1F:
      MoveRight(state);
      break;
    case 'R' & 0x1F:
      MovePageUp(state);
      break;
    case 'C' & 0x1F:
      MovePageDown(state);
      break;
    case 'G' & 0x1F:
      EditDeleteChar(state);
      break;
    case 'V' & 0x1F:
      state.insertMode = !state.insertMode;
      break;
    default:
      if (code >= 32 && code != 127) ok = EditTypeChar(state, code);
      break;
  }
  return ok ? Outcome::kDone : Outcome::kRefused;
}

// One command from the keys in typed (the first, and the second after Ctrl-K);
// keys left over go back to the source.
Outcome OwnCommand(EditorState& state, KeySource& keys, std::vector<EditorKey>& typed) {
  EditorKey first = typed[0];
  std::size_t used = 1;
  Outcome out;
  if (first.extended) {
    out = ExtendedKey(state, first.code);
  } else if (first.code == kCtrlK) {
    EditorKey second = typed.size() > 1 ? typed[1] : keys.Next();
    used = 2;
    // Ctrl-K and any other key is a command the kit does not have.
    out = Normalised(second) == EditorKey{false, 'D' & 0x1F} ? Outcome::kExit : Outcome::kDone;
  } else {
    out = PlainKey(state, first.code);
  }
  for (std::size_t i = used; i < typed.size(); ++i) keys.PutBack(typed[i]);
  return out;
}

class CursorShapeGuard {
 public:
  CursorShapeGuard() : saved_(console::CursorShape()) {}
  ~CursorShapeGuard() { console::SetCursorShape(saved_); }

 private:
  uint16_t saved_;
};

void Show(EditorState& state) {
  ScrollToCursor(state);
  DrawEditorWindow(state);
  console::SetCursorShape(state.insertMode ? kInsertCursor : kOverwriteCursor);
}

}  // namespace

int EditorRun(EditorState& state, std::string_view startKeys) {
  if (!state.started) return kEditorOwnExit;
  CursorShapeGuard guard;
  KeySource keys(state, startKeys);
  Show(state);
  for (;;) {
    std::vector<EditorKey> typed{keys.Next()};
    int index = MatchExitSequence(state, keys, typed);
    if (index >= 0) return index;
    Outcome out = OwnCommand(state, keys, typed);
    if (out == Outcome::kExit) return kEditorOwnExit;
    if (out == Outcome::kRefused) ErrorBeep();
    Show(state);
  }
}
