/*
 * Keeps a stack of saved screens, so that a window can be drawn over the display and taken away
 * again. OpenWindow saves the screen, draws a frame and confines output to its inside; PopScreen,
 * alone or through CloseWindow, brings back the newest save, so the calls must nest. Slots 1 to
 * depth hold the saves. Window limits are not among them: CloseWindow sets the full screen, and a
 * caller that wants other limits sets them afterwards.
 */
#include "ui/screen_stack.h"

#include <array>
#include <memory>

#include "platform/console.h"
#include "platform/exit.h"
#include "platform/program_state.h"
#include "platform/screen.h"
#include "ui/frames.h"

namespace {

struct SavedScreen {
  Screen::CellBytes cells;
  int cursorColumn = 1;  // relative to the window in force when saved
  int cursorRow = 1;
};

struct ScreenStack {
  int depth = 0;
  std::array<std::unique_ptr<SavedScreen>, MaxScreenDepth + 1> slots;
  bool initialised = false;
};

ScreenStack& Stack() { return ModuleState<ScreenStack>(); }

}  // namespace

void InitScreenStack() {
  ScreenStack& stack = Stack();
  for (auto& slot : stack.slots) slot.reset();
  stack.depth = 0;
  stack.initialised = true;
}

int ScreenDepth() { return Stack().depth; }

void PushScreen() {
  ScreenStack& stack = Stack();
  if (!stack.initialised) InitScreenStack();
  // Checked before depth grows, so the slot index never passes MaxScreenDepth. A full stack ends
  // the program.
  if (stack.depth >= MaxScreenDepth) {
    console::Write("\a screens nested too deep ");
    console::WriteLn();
    Halt(0);
  }
  ++stack.depth;
  auto saved = std::make_unique<SavedScreen>();
  saved->cells = console::screen().SaveCells();
  saved->cursorColumn = console::WhereX();
  saved->cursorRow = console::WhereY();
  stack.slots[stack.depth] = std::move(saved);
}

void PopScreen() {
  ScreenStack& stack = Stack();
  // Every caller pairs this with a save; an unpaired call restores nothing.
  if (stack.depth <= 0) return;
  Screen& s = console::screen();
  SavedScreen& saved = *stack.slots[stack.depth];
  s.RestoreCells(saved.cells);
  console::GotoXY(saved.cursorColumn, saved.cursorRow);
  // Colours are not saved but read from the restored cell under the cursor: 0x70 gives text 0 on
  // background 7.
  uint8_t attr = s.At(s.CursorColumn(), s.CursorRow()).attr;
  console::TextColor(attr & 0x0F);
  console::TextBackground((attr >> 4) & 0x07);
  stack.slots[stack.depth].reset();
  --stack.depth;
}

void DrawFrame(int left, int top, int right, int bottom, int colour, std::string_view title) {
  // GotoXY counts from the window in force, so the frame's screen coordinates need the whole
  // screen.
  console::Window(1, 1, 80, 25);
  console::TextColor(colour);
  console::TextBackground(0);
  const FrameSet& f = kWindowFrame;
  auto put = [](char c) { console::WriteChar(static_cast<uint8_t>(c)); };
  auto horizontal = [&](int row, char first, char last) {
    console::GotoXY(left, row);
    put(first);
    for (int c = left + 1; c <= right - 1; ++c) put(f.horizontal);
    put(last);
  };
  horizontal(top, f.topLeft, f.topRight);
  for (int row = top + 1; row <= bottom - 1; ++row) {
    console::GotoXY(left, row);
    put(f.vertical);
    console::GotoXY(right, row);
    put(f.vertical);
  }
  horizontal(bottom, f.bottomLeft, f.bottomRight);
  std::string shown;
  if (!title.empty()) shown = "[ " + std::string(title) + " ]";
  int len = static_cast<int>(shown.size());
  // A title without room is left out whole, not cut.
  if (right - left - 2 > len) {
    console::GotoXY(left + (right - left - len) / 2, top);
    console::Write(shown);
  }
}

void OpenWindow(int left, int top, int right, int bottom, int colour, std::string_view title) {
  PushScreen();
  DrawFrame(left, top, right, bottom, colour, title);
  console::Window(left + 1, top + 1, right - 1, bottom - 1);
}

void CloseWindow() {
  PopScreen();
  console::Window(1, 1, 80, 25);
}
