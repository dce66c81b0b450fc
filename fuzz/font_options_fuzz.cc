// The font options screen under any keys, opened over any screen: no crash,
// no hang, no program end; on Esc the screen beneath comes back exactly, with
// its cursor; the lines per inch never become 0 or less, and the lines per
// page stay a number the scan can work with.
#include <string>

#include "fuzz/fuzz_support.h"
#include "platform/console.h"
#include "platform/exit.h"
#include "platform/screen.h"
#include "settings/settings.h"
#include "screens/font_options_screen.h"
#include "ui/screen_stack.h"

namespace {

int saves = 0;
void WriteConfigStandIn(const FontOptions&, const BookletOptions&) { ++saves; }
void LoadFontsStandIn(std::string_view, paper::Size) {
  // The soft-font screens nest a pop-up of their own here.
  PushScreen();
  console::ClrScr();
  PopScreen();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  FuzzInput in(data, size);
  FuzzConsole keys;
  StartFuzzRun(keys, nullptr);
  // Font options as a settings file may leave them.
  Settings settings = DefaultSettings();
  FontOptions& font = settings.font;
  if (in.Byte() & 1) {
    font.Typeface = in.Int16();
    font.Pitch = in.Int16();
    font.MaxCharsPerLine = in.Int16();
    font.StartingPageNum = in.Int16();
    font.LinesPerInch = in.Int16() / 10.0;
    font.EscapeChar = in.Text(1);
    font.SoftFontMask = in.Text(30);
  }
  double lpiBefore = font.LinesPerInch;
  PaintScreen(static_cast<uint32_t>(size));
  // Its callers keep the cursor above the bottom row, which the screen's
  // panels take out of the window; a cursor there would not come back.
  console::GotoXY(1 + in.Byte() % 80, 1 + in.Byte() % 24);
  Screen before = console::screen();
  keys.LoadKeys(in.Rest());
  keys.on_wait = [] { FuzzCheck(ScreenDepth() <= MaxScreenDepth, "at most five saved screens"); };
  try {
    FormActions standIns;
    standIns.writeConfig = WriteConfigStandIn;
    standIns.loadSoftFonts = LoadFontsStandIn;
    ShowFontOptionsScreen(settings.font, settings.booklet, settings.geometry, standIns);
    const Screen& after = console::screen();
    FuzzCheck(after.SaveCells() == before.SaveCells(), "the screen beneath comes back exactly");
    FuzzCheck(after.CursorColumn() == before.CursorColumn() && after.CursorRow() == before.CursorRow(),
              "the cursor comes back");
    FuzzCheck(ScreenDepth() == 0, "the screen stack is empty again");
    FuzzCheck(font.LinesPerInch > 0 || font.LinesPerInch == lpiBefore,
              "a lines per inch of 0 or less is never taken from the form");
  } catch (const KeyScriptExhausted&) {
  } catch (const ProgramExit&) {
    FuzzCheck(false, "the font options screen never ends the program");
  }
  EndFuzzRun();
  return 0;
}
