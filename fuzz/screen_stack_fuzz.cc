// The screen stack under any order of saves, restores, framed windows,
// window changes and writes: it never holds more than five screens, a sixth
// save ends the program, and every restore gives back exactly the cells
// saved at its level.
#include <cstdint>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/console.h"
#include "platform/exit.h"
#include "platform/screen.h"
#include "ui/screen_stack.h"

namespace {

int Coordinate(FuzzInput& in, int max) { return 1 + in.Byte() % (max + 2) - 1; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  FuzzConsole keys;
  StartFuzzRun(keys, nullptr);
  PaintScreen(size);
  FuzzInput in(data, size);
  std::vector<Screen::CellBytes> saved;  // what each level must give back
  for (int step = 0; step < 512 && !in.Done(); ++step) {
    uint8_t op = in.Byte() % 8;
    bool opens = op == 0 || op == 2;
    if (opens && saved.size() == MaxScreenDepth) {
      bool ended = false;
      try {
        op == 0 ? PushScreen() : OpenWindow(10, 5, 40, 15, 7, "x");
      } catch (const ProgramExit& e) {
        ended = e.code == 0;
      }
      FuzzCheck(ended, "a sixth save ends the program with exit code 0");
      break;
    }
    switch (op) {
      case 0:
        saved.push_back(console::screen().SaveCells());
        PushScreen();
        break;
      case 1:
      case 3:
        if (saved.empty()) break;  // every caller pairs a restore with a save
        op == 1 ? PopScreen() : CloseWindow();
        FuzzCheck(console::screen().SaveCells() == saved.back(), "a restore gives back the saved cells");
        saved.pop_back();
        break;
      case 2: {
        int l = Coordinate(in, 80), t = Coordinate(in, 25);
        int r = Coordinate(in, 80), b = Coordinate(in, 25);
        saved.push_back(console::screen().SaveCells());
        OpenWindow(l, t, r, b, in.Byte() % 16, in.Text(100));
        break;
      }
      case 4: {
        int l = Coordinate(in, 80), t = Coordinate(in, 25);
        int r = Coordinate(in, 80), b = Coordinate(in, 25);
        console::Window(l, t, r, b);
        break;
      }
      case 5:
        console::GotoXY(Coordinate(in, 80), Coordinate(in, 25));
        console::Write(in.Text(300));
        break;
      case 6:
        console::TextColor(in.Byte());
        console::TextBackground(in.Byte());
        console::ClrScr();
        break;
      case 7: {
        int l = Coordinate(in, 80), t = Coordinate(in, 25);
        int r = Coordinate(in, 80), b = Coordinate(in, 25);
        DrawFrame(l, t, r, b, in.Byte(), in.Text(100));
        break;
      }
    }
    FuzzCheck(ScreenDepth() == static_cast<int>(saved.size()), "the depth counts the saves");
    const Screen& s = console::screen();
    FuzzCheck(s.CursorColumn() >= 1 && s.CursorColumn() <= 80 && s.CursorRow() >= 1 &&
                  s.CursorRow() <= 25,
              "the cursor stays on the screen");
  }
  EndFuzzRun();
  return 0;
}
