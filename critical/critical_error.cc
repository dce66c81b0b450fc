#include "critical/critical_error.h"

#include <cstdint>
#include <string>
#include <vector>

#include "platform/charset.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/critical_hook.h"
#include "platform/exit.h"
#include "platform/keys.h"
#include "platform/program_state.h"
#include "ui/frames.h"

const Text<18> CriticalErrorTexts[13] = {
    "",
    "Unknown unit",
    "",
    "Unknown command",
    "Data error (CRC)",
    "Bad request length",
    "Seek error",
    "Unknown media type",
    "Sector not found",
    "",
    "Write fault",
    "Read fault",
    "General failure",
};

namespace {

constexpr int kBoxColumn = 18;
constexpr int kBoxTopRow = 9;
constexpr int kBoxInside = 44;
constexpr uint8_t kBoxAttr = 0x70;  // black on light grey

constexpr const FrameSet& kFrame = kDoubleFrame;

void WriteBorder(int row, char left, char right) {
  std::string line(kBoxInside + 2, kFrame.horizontal);
  line.front() = left;
  line.back() = right;
  console::screen().WriteAt(kBoxColumn, row, line, kBoxAttr);
}

// Everything the box disturbs, put back when the box goes, however it goes.
class SavedConsole {
 public:
  SavedConsole() {
    Screen& s = console::screen();
    cells_ = s.SaveCells();
    col_ = s.CursorColumn();
    row_ = s.CursorRow();
    left_ = s.WindowLeft();
    top_ = s.WindowTop();
    right_ = s.WindowRight();
    bottom_ = s.WindowBottom();
    attr_ = s.TextAttr();
    shape_ = console::CursorShape();
    breakCheck_ = console::BreakCheck();
  }
  ~SavedConsole() {
    Screen& s = console::screen();
    s.RestoreCells(cells_);
    s.SetWindow(left_, top_, right_, bottom_);  // homes the cursor, so first
    s.GotoAbsolute(col_, row_);
    s.SetTextAttr(attr_);
    console::SetCursorShape(shape_);
    console::SetBreakCheck(breakCheck_);
  }
  SavedConsole(const SavedConsole&) = delete;
  SavedConsole& operator=(const SavedConsole&) = delete;

 private:
  Screen::CellBytes cells_;
  int col_, row_, left_, top_, right_, bottom_;
  uint8_t attr_;
  uint16_t shape_;
  bool breakCheck_;
};

// before + path + after in one line of the box: a path too long for it
// keeps its end, where the names that tell it apart are.
std::string WithPath(std::string_view before, std::string_view path, std::string_view after = {}) {
  const std::size_t room = kBoxInside - before.size() - after.size();
  std::string shown(path);
  if (shown.size() > room) shown = "..." + shown.substr(shown.size() - (room - 3));
  return std::string(before) + shown + std::string(after);
}

void WriteMessage(const Fault& fault, std::string_view device) {
  WriteBoxLine("");
  for (const std::string& line : CriticalErrorLines(fault, device)) WriteBoxLine(line);
}

// The system's own words for the fault, on one line of the box: a reason
// too long for it is cut after a whole word, and "..." says so.
void WriteReason(std::string_view reason) {
  if (reason.empty()) return;
  if (reason.size() <= kBoxInside) {
    WriteBoxLine(reason);
    return;
  }
  constexpr std::size_t kRoom = kBoxInside - 3;
  std::string_view kept = reason.substr(0, kRoom);
  const std::size_t blank = kept.rfind(' ');
  if (reason[kRoom] != ' ' && blank != std::string_view::npos && blank > 0)
    kept = kept.substr(0, blank);
  while (!kept.empty() && kept.back() == ' ') kept.remove_suffix(1);
  WriteBoxLine(std::string(kept) + "...");
}

void SoundAlarm() {
  for (int i = 0; i < 3; ++i) {
    console::Sound(800);
    console::Delay(100);
    console::Sound(600);
    console::Delay(100);
  }
  console::NoSound();
}

}  // namespace

std::vector<std::string> CriticalErrorLines(const Fault& fault, std::string_view device) {
  const int code = fault.code;
  std::string d(device);
  bool drive = d.size() >= 2 && d[1] == ':';
  // A file under no drive's directory: the device names its directory.
  bool directory = !d.empty() && d[0] == '/';
  if (code == kCritWriteProtect)
    return {directory ? WithPath("You cannot write to the disk of ", d)
                      : "You cannot write to the disk in drive " + d,
            "because it has a write protect tab", "attached.  Remove the tab to continue."};
  if (code == kCritNotReady && directory)
    return {WithPath("The disk of ", d, " is not ready."), "Check the disk and close the door."};
  if (code == kCritNotReady && drive)
    return {"Drive " + d + " is not ready.", "Check the disk and close the door."};
  if (code == kCritNotReady) return {"Printer is not ready.  Check device " + d};
  if (code == kCritOutOfPaper) return {"Printer (" + d + ") is out of paper."};
  std::string problem = "Problem is ";
  if (!fault.problem.empty()) {
    problem += Text<18>(fault.problem).view();
  } else if (code >= 0 && code <= 12) {
    problem += CriticalErrorTexts[code].view();
  }
  std::string first = directory ? WithPath("Error with the disk of ", d)
                      : drive   ? "Error with disk drive " + d
                                : "Check the printer. (" + d + ")";
  return {first, "", problem};
}

CriticalErrorState& CriticalError() { return ModuleState<CriticalErrorState>(); }

void InstallCriticalErrorHandler() {
  CriticalErrorState& s = CriticalError();
  s.criticalErrorProc = ShowCriticalError;
  if (s.installed) return;
  s.installed = true;
  s.previousHandler = GetCriticalErrorHandler();
  SetCriticalErrorHandler(CriticalErrorHandler);
  AddExitHandler(RestoreCriticalErrorHandler);
}

void RestoreCriticalErrorHandler() {
  CriticalErrorState& s = CriticalError();
  if (!s.installed) return;
  s.installed = false;
  SetCriticalErrorHandler(s.previousHandler);
  s.previousHandler = nullptr;
}

bool CriticalErrorHandler(const Fault& fault) {
  CriticalErrorState& s = CriticalError();
  // The printer is still at it: the box waits for the condition to clear.
  if (fault.standing && fault.condition == s.retriedCondition && MonotonicMs() < s.clearByMs)
    return true;
  bool retry = false;
  const CriticalErrorProc saved = s.criticalErrorProc;
  // Put back however the chain ends (a procedure may end the program), so
  // that the next critical error is answered again.
  struct PutBack {
    CriticalErrorProc proc;
    ~PutBack() { CriticalError().criticalErrorProc = proc; }
  } putBack{saved};
  while (s.criticalErrorProc) {
    CriticalErrorProc proc = s.criticalErrorProc;
    s.criticalErrorProc = nullptr;
    proc(retry, fault);
  }
  s.criticalErrorProc = saved;
  if (retry) {
    s.retriedCondition = fault.condition;
    s.clearByMs = MonotonicMs() + kClearConditionMs;
    return true;
  }
  return s.previousHandler ? s.previousHandler(fault) : false;
}

void ShowCriticalError(bool& retry, const Fault& fault) {
  if (retry) return;
  KeyPress key;
  {
    SavedConsole saved;
    console::SetBreakCheck(false);
    console::TextBackground(0);
    console::ClrScr();
    CriticalError().boxRow = kBoxTopRow + 1;
    WriteBorder(kBoxTopRow, kFrame.topLeft, kFrame.topRight);
    // Names and the system's words may be UTF-8: the box shows characters.
    WriteMessage(fault, charset::NameToCells(fault.device));
    WriteReason(charset::NameToCells(fault.reason));
    WriteBoxLine("");
    // A PC keyboard's Break key; Ctrl-C, which every keyboard has, does the same.
    WriteBoxLine("Hit 'A', ^C or CTRL BREAK to abort operation");
    WriteBoxLine("or the SPACE BAR to try again.");
    WriteBorder(CriticalError().boxRow, kFrame.bottomLeft, kFrame.bottomRight);
    SoundAlarm();
    console::FlushKeys();
    key = ReadKeyPress();
  }
  // Every key but these tries again, an extended one too.
  const bool abort = key.Is(KeyCtrlC) || key.Is(KeyEsc) || key.Is('A') || key.Is('a') ||
                     key.Is('Q') || key.Is('q');
  if (!abort) retry = true;
  console::FlushKeys();
}

void WriteBoxLine(std::string_view text) {
  std::string s(text.substr(0, kBoxInside));
  if (s.size() % 2 == 1) s.insert(s.begin(), ' ');
  while (s.size() < kBoxInside) {
    s.insert(s.begin(), ' ');
    s.push_back(' ');
  }
  int& row = CriticalError().boxRow;
  console::screen().WriteAt(kBoxColumn, row, kFrame.vertical + s + kFrame.vertical, kBoxAttr);
  ++row;
}
