#include "print/prompts.h"

#include <string>

#include "platform/console.h"
#include "platform/printer.h"
#include "settings/settings.h"

namespace {

constexpr int kLightGrey = 7, kYellow = 14;

// Where the output went, when it is a file: below the screen's own texts.
void ShowPrinterOutput() {
  const std::string where = printer::Where();
  if (where.empty()) return;
  console::WriteLn();
  console::WriteLn("Printer output: " + where);
}

}  // namespace

void ShowRefeedInstructions() {
  console::ClrScr();
  console::WriteLn("Now wait until the printer finishes.  It will have printed");
  console::WriteLn("the first and last pages, third and second to last, etc.  A");
  console::Write("total  of  ");
  console::TextColor(kYellow);
  console::Write(std::to_string(printRun.sheetCount));
  console::Write(printRun.sheetCount == 1 ? "  sheet " : "  sheets  ");
  console::TextColor(kLightGrey);
  console::WriteLn("should  have  been  printed.   When");
  console::WriteLn("all printing has ceased, take the paper EXACTLY as it lies in");
  if (derived.seriesIIOn) {
    console::WriteLn("in the out tray and, WITHOUT TURNING OR ROTATING, place it back");
    console::WriteLn("in the paper tray.  The order and alignment should be correct.");
  } else {
    console::WriteLn("in the out tray, INVERT IT END FOR END and place it back in the");
    console::WriteLn("paper tray.  The order and alignment should be correct.");
  }
  console::WriteLn();
  console::WriteLn("When you are ready to start again, press the <ENTER> key");
  console::WriteLn("or \"Esc\" to abort.");
  ShowPrinterOutput();
}

void ShowCompletionScreen() {
  console::ClrScr();
  console::Window(8, 1, 80, 25);
  console::ClrScr();
  console::TextColor(kLightGrey);
  console::WriteLn("OK, you're all done.  Now just stack the pages together in ");
  console::WriteLn("order 1, 3, 5, 7, etc.  Staple on the middle line and fold ");
  console::WriteLn("in half.  Odd numbered pages should be on the right and even");
  console::WriteLn("on the left.  Don't forget to add your cover before stapling");
  console::WriteLn("if you included the cover option.");
  console::WriteLn();
  console::WriteLn();
  console::WriteLn();
  ShowPrinterOutput();
  if (console::ReadKey() == 0) console::ReadKey();
  console::Window(1, 1, 80, 25);
}
