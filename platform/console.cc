#include "platform/console.h"

#include <time.h>

#include <deque>

#include "platform/clock.h"
#include "platform/keys.h"
#include "platform/program_state.h"

namespace console {

namespace detail {
constinit unsigned quietPolls = 0;
}  // namespace detail

namespace {

// Calls of KeyPressedInLoop answered between two looks at the clock while
// polls are throttled. The print engine asks once per line of text and a
// line takes well under a microsecond, so this many still keep an Esc prompt.
constexpr unsigned kInLoopPollsPerClockLook = 4096;

struct ConsoleState {
  Screen screen;
  ConsoleBackend* backend = nullptr;
  std::deque<uint8_t> keys;
  uint16_t cursor_shape = 0x0607;
  bool break_check = true;
  std::function<void()> before_wait;
  int64_t last_poll_ms = -1000;
  // The count of polls answered without looking is kept outside, where the
  // inline poll reaches it; it belongs to the key queue and goes with it.
  static void AfterReset();
};

ConsoleState& State() { return ModuleState<ConsoleState>(); }

void BeforeWait() {
  ConsoleState& s = State();
  if (s.before_wait) s.before_wait();
  if (s.backend) s.backend->Present(s.screen, s.cursor_shape);
}

// Whatever changes the key queue or the backend ends the calls answered
// without looking.
void Unquiet() { detail::quietPolls = 0; }

void ConsoleState::AfterReset() { Unquiet(); }

}  // namespace

void SetBackend(ConsoleBackend* backend) {
  State().backend = backend;
  Unquiet();
}
ConsoleBackend* Backend() { return State().backend; }
Screen& screen() { return State().screen; }

void Window(int left, int top, int right, int bottom) {
  State().screen.SetWindow(left, top, right, bottom);
}
void ClrScr() { State().screen.ClearWindow(); }
void ClrEol() { State().screen.ClearToEndOfLine(); }
void GotoXY(int col, int row) { State().screen.GotoXY(col, row); }
int WhereX() { return State().screen.WhereX(); }
int WhereY() { return State().screen.WhereY(); }
void TextColor(int fg) { State().screen.SetTextColor(fg); }
void TextBackground(int bg) { State().screen.SetTextBackground(bg); }

void WriteChar(uint8_t c) {
  ConsoleState& s = State();
  if (c == 7) {
    if (s.backend) s.backend->Bell();
    return;
  }
  s.screen.WriteChar(c);
}

void Write(std::string_view text) {
  for (char c : text) WriteChar(static_cast<uint8_t>(c));
}

void WriteLn(std::string_view text) {
  Write(text);
  WriteChar(13);
  WriteChar(10);
}

bool KeyPressed() {
  ConsoleState& s = State();
  if (!s.keys.empty()) return true;
  if (!s.backend) return false;
  // Asking the terminal costs a system call, so ask it every 20 ms: an Esc
  // still stops a job at once, as a person sees it. The print engine asks
  // once per line (KeyPressedInLoop), so it looks at the clock only now and
  // then; other callers ask seldom and look every time.
  if (s.backend->ThrottlePolls()) {
    int64_t now = MonotonicMs();
    if (now - s.last_poll_ms >= 20) {
      s.last_poll_ms = now;
      s.backend->Present(s.screen, s.cursor_shape);
      s.backend->FetchKeys(s.keys, 0);
    }
    if (s.keys.empty()) detail::quietPolls = kInLoopPollsPerClockLook;
    return !s.keys.empty();
  }
  s.backend->FetchKeys(s.keys, 0);
  return !s.keys.empty();
}

uint8_t ReadKey() {
  Unquiet();
  ConsoleState& s = State();
  if (s.keys.empty() && s.backend) {
    BeforeWait();
    s.backend->FetchKeys(s.keys, -1);
  }
  if (s.keys.empty()) return KeyEsc;  // no keyboard at all: read as Esc, never hang
  uint8_t k = s.keys.front();
  s.keys.pop_front();
  return k;
}

bool WaitForKey(int timeout_ms) {
  Unquiet();
  ConsoleState& s = State();
  if (!s.keys.empty()) return true;
  if (!s.backend) return false;
  BeforeWait();
  s.backend->FetchKeys(s.keys, timeout_ms);
  return !s.keys.empty();
}

void FlushKeys() {
  Unquiet();
  ConsoleState& s = State();
  s.keys.clear();
  if (s.backend) s.backend->FetchKeys(s.keys, 0);
  s.keys.clear();
}

std::string ReadLine(std::size_t max) {
  std::string line;
  for (;;) {
    const KeyPress key = ReadKeyPress();
    // Extended keys take no part in line editing; a character of the cells
    // the key codes share comes as one.
    if (key.extended && !key.IsSharedCell()) continue;
    const uint8_t k = key.code;
    if (key.Is(KeyEnter)) break;
    if (key.Is(KeyBackspace) || key.Is(KeyRubout)) {
      if (!line.empty()) {
        line.pop_back();
        Write("\b \b");
      }
      continue;
    }
    if (k < 32) continue;
    if (line.size() < max) {
      line.push_back(static_cast<char>(k));
      WriteChar(k);
    }
  }
  WriteLn();
  return line;
}

void Sound(int hz) {
  if (State().backend) State().backend->Sound(hz);
}
void NoSound() {
  if (State().backend) State().backend->NoSound();
}
void Delay(int ms) {
  ConsoleState& s = State();
  if (!s.backend) return;
  BeforeWait();
  s.backend->Delay(ms);
}

uint16_t CursorShape() { return State().cursor_shape; }
void SetCursorShape(uint16_t shape) { State().cursor_shape = shape; }

bool BreakCheck() { return State().break_check; }
void SetBreakCheck(bool on) { State().break_check = on; }

uint8_t LockFlags() { return State().backend ? State().backend->LockFlags() : 0; }

void Present() {
  ConsoleState& s = State();
  if (s.backend) s.backend->Present(s.screen, s.cursor_shape);
}

void SetBeforeWaitHook(std::function<void()> hook) { State().before_wait = std::move(hook); }

void Reset() {
  ConsoleState& s = State();
  s.screen.Reset();
  s.keys.clear();
  s.cursor_shape = 0x0607;
  s.break_check = true;
  s.last_poll_ms = -1000;
  Unquiet();
}

}  // namespace console
