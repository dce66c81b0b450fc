#include "print/print_pass.h"

#include <cstdio>

#include "platform/console.h"
#include "print/page_render.h"
#include "print/text_file.h"
#include "settings/settings.h"

namespace {

void PrintHalf(int page, bool leftHalf) {
  TextFile.Seek(printRun.pageStart[page]);
  char number[16];
  std::snprintf(number, sizeof number, "%3d", page);
  console::GotoXY(printRun.statusColumn, printRun.statusRow);
  console::WriteLn(number);
  RenderPage(page, leftHalf);
}

}  // namespace

void PrintPass() {
  PrintRunState& run = printRun;
  run.continuationPending = false;
  run.endOfText = false;
  console::Write("Printing Page: ");
  run.statusColumn = console::WhereX();
  run.statusRow = console::WhereY();

  const bool reversed = derived.seriesIIOn && !run.frontPass;
  const int count = run.sheetCount < kMaxSheets ? run.sheetCount : kMaxSheets;
  for (int i = 0; i < count; ++i) {
    run.currentSheet = static_cast<int16_t>(reversed ? count - i : i + 1);
    const SheetPages& sheet = run.sheetPages[run.currentSheet];
    PrintHalf(run.frontPass ? sheet.frontLeft : sheet.backLeft, true);
    if (run.abortRequested) return;
    PrintHalf(run.frontPass ? sheet.frontRight : sheet.backRight, false);
    EjectPage();
    if (run.abortRequested) return;
  }
}
