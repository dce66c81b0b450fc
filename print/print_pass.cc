#include "print/print_pass.h"

#include <cstdio>

#include "platform/console.h"
#include "print/page_render.h"
#include "print/sheet_order.h"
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

Pass ThisPass() {
  if (bookletOptions.Duplex) return Pass::kBothSides;
  return printRun.frontPass ? Pass::kFronts : Pass::kBacks;
}

}  // namespace

void PrintPass() {
  PrintRunState& run = printRun;
  run.continuationPending = false;
  run.endOfText = false;
  console::Write("Printing Page: ");
  run.statusColumn = console::WhereX();
  run.statusRow = console::WhereY();

  const int count = run.sheetCount < kMaxSheets ? run.sheetCount : kMaxSheets;
  for (const SideToPrint& side : PassSides(ThisPass(), count, derived.seriesIIOn)) {
    run.currentSheet = static_cast<int16_t>(side.sheet);
    const SheetPages& sheet = run.sheetPages[side.sheet];
    PrintHalf(side.front ? sheet.frontLeft : sheet.backLeft, true);
    if (run.abortRequested) return;
    PrintHalf(side.front ? sheet.frontRight : sheet.backRight, false);
    EjectPage();
    if (run.abortRequested) return;
  }
}
