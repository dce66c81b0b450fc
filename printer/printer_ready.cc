/*
 * Reads readiness from one status bit and, separately, asks the user whether to go on when a
 * caller finds the printer busy.
 */
#include "printer/printer_ready.h"

#include "platform/console.h"
#include "platform/keys.h"
#include "sink/printer.h"
#include "ui/screen_stack.h"

namespace {
constexpr uint8_t kStatusNotBusy = 0x80;
}

bool PrinterReady() { return (printer::Status() & kStatusNotBusy) != 0; }

bool PrinterErrorPrompt() {
  // The caller's screen is lost here: CloseWindow brings back the cleared one, so LoadSoftFonts
  // pushes its own first.
  console::ClrScr();
  OpenWindow(15, 7, 65, 14, 7, "Printer Error");
  console::Write("\a");
  console::WriteLn("Your printer is not ready.  The program will");
  console::WriteLn("not work if you procede beyond this point.  You");
  console::WriteLn("need a laser printer compatible with the Hewlett");
  console::WriteLn("Packard LaserJet Series II escape sequences");
  console::WriteLn("on line as LPT1.  Use <esc> to exit or any");
  console::Write("other key when ready to continue.  ");
  const bool esc = ReadKeyPress().Is(KeyEsc);  // an extended key goes on
  CloseWindow();
  return !esc;
}
