#include "print/page_scan.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "platform/console.h"
#include "print/line_reader.h"
#include "print/page_render.h"
#include "print/sheet_order.h"
#include "print/text_file.h"
#include "settings/settings.h"

namespace {

void ShowPageNumber(int number) {
  char text[16];
  std::snprintf(text, sizeof text, "%3d", number);
  console::GotoXY(printRun.statusColumn, printRun.statusRow);
  console::WriteLn(text);
}

// Records every page's start from the start of the text on, until its end,
// Esc, or the page past the limit.
void ScanUntilEnd() {
  PrintRunState& run = printRun;
  run.endOfText = false;
  run.pageCounter = 0;
  run.continuationPending = false;
  do {
    if (run.endOfText) break;
    // Page offsets are kept in 32 bits; a text beyond that is too long as well.
    if (run.pageCounter == kMaxTextPages || TextFile.Position() > INT32_MAX) {
      run.tooManyPages = true;
      break;
    }
    ShowPageNumber(run.pageCounter + 1);
    ScanOnePage();
  } while (!run.endOfText && !run.abortRequested && !TextFileAtEnd());
}

}  // namespace

PageFontState CurrentPageState() {
  PageFontState s;
  s.SetFont(fontOptions.Font());
  // A line never holds more than 255 characters, so 255 limits it exactly as
  // any larger value does.
  s.maxCharsPerLine = static_cast<uint8_t>(std::clamp<int>(fontOptions.MaxCharsPerLine, 0, 255));
  s.underline = printRun.underlineOn ? 1 : 0;
  s.continuation = printRun.continuationPending;
  return s;
}

void ScanOnePage() {
  PrintRunState& run = printRun;
  ++run.pageCounter;
  run.pageStart[run.pageCounter] = static_cast<int32_t>(TextFile.Position());
  if (run.pageCounter == 1) {
    run.pageFont[1] = CurrentPageState();
    ApplyFontRecord(run.pageFont[1]);
  }
  run.lineCounter = 2;
  Text<255> line;
  while (run.lineCounter < derived.linesPerPage && !TextFile.Eof()) {
    ++run.lineCounter;
    ReadOutputLine(line);
  }
  run.pageFont[run.pageCounter + 1] = CurrentPageState();
  ApplyFontRecord(run.pageFont[run.pageCounter + 1]);
}

void ScanPageStarts() {
  PrintRunState& run = printRun;
  const PageFontState first = CurrentPageState();
  const int32_t replaced = run.replacedChars;
  console::Write("Checking Page: ");
  run.statusColumn = console::WhereX();
  run.statusRow = console::WhereY();
  ScanUntilEnd();
  // A text refused or stopped needs no encoding; one that reads otherwise
  // than its start said is counted again from the state it began in.
  if (!run.tooManyPages && !run.abortRequested && DecideTextEncoding()) {
    ApplyFontRecord(first);
    run.underlineOn = first.underline != 0;
    run.replacedChars = replaced;
    run.pageStart.fill(0);
    run.pageFont.fill(PageFontState{});
    TextFile.Seek(0);
    ScanUntilEnd();
  }
  while (run.pageCounter % 4 != 0) ++run.pageCounter;
  FillSheetTable();
}

void FillSheetTable() {
  PrintRunState& run = printRun;
  run.sheetCount = static_cast<int16_t>(run.pageCounter / 4);
  ImposeSheets(run.pageCounter, bookletOptions.SignatureSheets, run.sheetPages.data());
  run.signatureCount =
      static_cast<int16_t>(SignatureCount(run.pageCounter, bookletOptions.SignatureSheets));
}
