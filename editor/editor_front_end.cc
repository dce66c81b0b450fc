#include "editor/editor_front_end.h"

#include <cstdio>

#include "editor/editor_kit.h"
#include "platform/charset.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/exit.h"
#include "platform/file_access.h"
#include "platform/keys.h"
#include "platform/program_state.h"
#include "platform/signals.h"
#include "platform/text.h"
#include "ui/field_editor.h"
#include "ui/frames.h"

namespace {

constexpr uint16_t kBufferSize = 65504;
constexpr uint16_t kEditorOptions = 3;  // insert mode, automatic indentation

constexpr uint8_t kExitKeyTable[] = {
    2, 11, 17,   // Ctrl-K Q
    2, 0,  103,  // Ctrl-F10
    2, 0,  38,   // Alt-L
    2, 11, 19,   // Ctrl-K S
    2, 0,  113,  // Alt-F10
    2, 0,  32,   // Alt-D
    0,
};

enum ExitIndex {
  kQuit = 0,
  kAbandon = 1,
  kLineLength = 2,
  kSaveGoOn = 3,
  kSaveGoOnToo = 4,
  kAltD = 5,
};

constexpr const FrameSet& kFrame = kSingleFrame;

constexpr std::string_view kTitle = " QUIRETTE Editor ";
constexpr std::string_view kHelpLine = " <F10> saves file <Ctrl><F10> abandons unchanged";
constexpr int kMinLineLength = 30;
constexpr int kMaxLineLength = 77;

// The ruler, 76 characters.
std::string Ruler() {
  std::string r(76, kFrame.horizontal);
  for (int p = 5; p <= 75; p += 10) r[static_cast<std::size_t>(p - 1)] = '^';
  for (int d = 1; d <= 7; ++d) r[static_cast<std::size_t>(d * 10 - 1)] = static_cast<char>('0' + d);
  return r;
}

struct FrontEndState {
  // Keeps the hook cheap: the clock is looked at once every pollLimit + 2 polls.
  uint16_t pollCount = 0;
  uint16_t pollLimit = 0;
  Text<20> lastClockText;  // the clock as the status line shows it
  // The text being edited, for a signal that ends the program meanwhile.
  EditorState* signalledState = nullptr;
};

FrontEndState& State() { return ModuleState<FrontEndState>(); }

std::string InColour(int n, std::string_view text) {
  std::string s = "\xFF";
  s.push_back(static_cast<char>(n));
  s += text;
  return s;
}

void ShowBottomMessage(std::string_view message) {
  std::string line(message.substr(0, 80));
  line.resize(80, ' ');
  ScreenWrite(1, 25, InColour(4, line));
}

void ShowHelpLine() {
  ShowBottomMessage(kHelpLine);
  FrontEndState& s = State();
  s.pollLimit = 2500;
  s.pollCount = 2500;
  s.lastClockText.clear();
}

// The message is in screen cells; left on the terminal after the end, in
// the characters the terminal shows.
[[noreturn]] void FatalOnBottomLine(const std::string& message) {
  ShowBottomMessage(message);
  console::screen().GotoAbsolute(1, 25);
  HaltWithMessage(1, charset::CellsToName(message));
}

[[noreturn]] void FatalStart(const std::string& message) {
  console::screen().GotoAbsolute(1, 25);
  console::WriteLn(message);
  console::screen().GotoAbsolute(1, 25);
  HaltWithMessage(1, message);
}

void DrawEditorFrame(const EditorState& state) {
  int L = state.left, T = state.top, R = state.right, B = state.bottom;
  std::string horizontals(static_cast<std::size_t>(R + 1 - L), kFrame.horizontal);
  ScreenWrite(L, T, kFrame.topLeft + horizontals + kFrame.topRight);
  ScreenWrite(L, B + 2, kFrame.bottomLeft + horizontals + kFrame.bottomRight);
  for (int row = T + 1; row <= B + 1; ++row) {
    ScreenWrite(L, row, std::string(1, kFrame.vertical));
    ScreenWrite(R + 2, row, std::string(1, kFrame.vertical));
  }
  ScreenWrite((L + R - 17) / 2 + 2, T, InColour(4, kTitle));
  ScreenWrite(L + 1, B + 2, Ruler().substr(0, static_cast<std::size_t>(R - L)));
}

// Reads codes until one, upper-cased, is Y or N. The scan code of an
// extended key is passed over, so that Alt-F7 (scan 110, "n") cannot throw
// away the user's changes.
bool AskYesNo(std::string_view question) {
  ShowBottomMessage(question);
  for (;;) {
    const KeyPress key = ReadKeyPress();
    if (key.Is('Y') || key.Is('y')) return true;
    if (key.Is('N') || key.Is('n')) return false;
  }
}

// A whole number written with digits only, or -1.
int ParseLineLength(const std::string& s) {
  if (s.empty() || s.size() > 3) return -1;
  int n = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return -1;
    n = n * 10 + (c - '0');
  }
  return n;
}

void AskLineLength(EditorState& state) {
  constexpr std::string_view kPrompt = "Enter Max Line Length (30 - 77): ";
  int n = -1;
  while (n < kMinLineLength || n > kMaxLineLength) {
    console::screen().GotoAbsolute(1, 25);
    console::ClrEol();
    console::Write(kPrompt);
    n = ParseLineLength(console::ReadLine(80 - kPrompt.size() - 1));
  }
  state.right = static_cast<uint8_t>(n + 1);
  console::ClrScr();
  ShowHelpLine();
}

// Saves with a backup. A failure is shown on the bottom line with its reason
// and the text stays as it is, so the user can make room and save again or
// leave with the save question; false then.
bool SaveOrReport(EditorState& state) {
  int r = EditorSave(state, true);
  if (r == kSaveOk) return true;
  std::string path = EditorPath(state);
  std::string message;
  switch (r) {
    case kSaveCannotCreate:
      message = "Unable to create output file " + path;
      break;
    case kSaveWriteFailed:
      message = "Error while writing output to " + path;
      break;
    case kSaveCloseFailed:
      message = "Unable to close output file " + path;
      break;
    default:
      message = "Unknown write error";
  }
  // The system's words may be UTF-8, as the path was.
  if (!state.saveFailure.empty()) message += " (" + charset::NameToCells(state.saveFailure) + ")";
  ErrorBeep();
  ShowBottomMessage(message);
  return false;
}

// After asking, when the text changed, whether to save it: true to leave.
bool SaveIfWanted(EditorState& state) {
  if (!EditorIsModified(state) || !AskYesNo("File modified. Save it? (Y/N) ")) return true;
  return SaveOrReport(state);
}

// What an exit code of the kit means; true to leave the editor.
bool ActOnExit(EditorState& state, int code) {
  switch (code) {
    case kEditorOwnExit:
      return SaveOrReport(state);
    case kQuit:
    case kAbandon:
    case kAltD:
      return SaveIfWanted(state);
    case kLineLength:
      AskLineLength(state);
      return false;
    case kSaveGoOn:
    case kSaveGoOnToo:
      SaveOrReport(state);
      return false;
    default:
      return false;
  }
}

void LoadOrDie(EditorState& state, std::string_view name) {
  int r = EditorLoad(state, name);
  std::string path = EditorPath(state);
  switch (r) {
    case kLoadOk:
      return;
    case kLoadCannotOpen:
      // Only a name that can be created is a new file; the probe never
      // touches an existing file it could not read.
      if (!dosfs::CanCreateFile(name)) FatalOnBottomLine("Illegal file name " + path);
      console::Write("New File");
      console::Delay(2000);
      console::GotoXY(1, console::WhereY());
      console::ClrEol();
      return;
    case kLoadTooLarge:
      FatalOnBottomLine("Insufficient text buffer size");
    default:
      FatalOnBottomLine("Unknown read error");
  }
}

}  // namespace

std::string EditorClockText() {
  LocalTime t = Now();
  char buf[16];
  std::snprintf(buf, sizeof buf, " %02d:%02d ", t.hour % 100, t.minute % 100);
  return buf;
}

void EditorStatusHook(uint16_t kind, uint16_t flags) {
  FrontEndState& s = State();
  if (s.pollCount > s.pollLimit) {
    s.pollCount = 0;
    std::string clock = EditorClockText();
    if (s.lastClockText.view() != clock) {
      ScreenWrite(65, 25, InColour(4, clock));
      s.lastClockText = clock;
    }
  } else {
    ++s.pollCount;
  }
  if (kind == kEditorLockReport) {
    std::string locks = (flags & 0x40) ? "CL" : "  ";
    locks += (flags & 0x20) ? " NL" : "   ";
    locks += (flags & 0x10) ? " SL" : "   ";
    ScreenWrite(72, 25, InColour(4, locks));
  }
}

namespace {

void AskToSaveOnSignal(int) {
  if (State().signalledState) SaveIfWanted(*State().signalledState);
}

// While the editor runs, a signal that ends the program first asks whether
// to save a changed text, as leaving with Ctrl-K Q does.
struct SaveQuestionOnSignal {
  explicit SaveQuestionOnSignal(EditorState& state) {
    State().signalledState = &state;
    SetSignalQuestion(AskToSaveOnSignal);
  }
  ~SaveQuestionOnSignal() {
    SetSignalQuestion(nullptr);
    State().signalledState = nullptr;
  }
};

}  // namespace

void EditFile(std::string_view name) {
  // The name is kept whole: only what is shown of it may be cut.
  std::string fileName(name);
  console::ClrScr();
  EditorState state;
  int r = EditorStart(state, kBufferSize, 2, 2, 72, 23, true, kEditorOptions, "", kExitKeyTable,
                      EditorStatusHook);
  if (r == 1) FatalStart("Insufficient heap space for text buffer");
  if (r != 0) FatalStart("Unknown load error");
  LoadOrDie(state, fileName);
  EditorRewind(state);
  ShowHelpLine();
  SaveQuestionOnSignal askOnSignal(state);
  bool leave = false;
  while (!leave) {
    DrawEditorFrame(state);
    leave = ActOnExit(state, EditorRun(state, ""));
  }
  EditorClose(state);
  console::ClrScr();
}
