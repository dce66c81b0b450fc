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

void ShowPageNumber(const PrintRunState& run, int number) {
  char text[16];
  std::snprintf(text, sizeof text, "%3d", number);
  console::GotoXY(run.statusColumn, run.statusRow);
  console::WriteLn(text);
}

// Records every page's start from the start of the text on, until its end,
// Esc, or the page past the limit.
Stop ScanUntilEnd(Job& job, LineReader& reader, const CancelCheck& cancel) {
  PrintRunState& run = job.run;
  run.pageCounter = 0;
  run.continuationPending = false;
  Stop stop = Stop::kDone;
  do {
    // Page offsets are kept in 32 bits; a text beyond that is too long as well.
    if (run.pageCounter == kMaxTextPages || job.text.Position() > INT32_MAX) {
      run.tooManyPages = true;
      break;
    }
    ShowPageNumber(run, run.pageCounter + 1);
    stop = ScanOnePage(job, reader, cancel);
  } while (stop == Stop::kDone && !TextFileAtEnd(job.text));
  return stop;
}

}  // namespace

PageFontState CurrentPageState(const Job& job) {
  const PrintRunState& run = job.run;
  PageFontState s;
  s.SetFont(job.font.Font());
  // A line never holds more than 255 characters, so 255 limits it exactly as
  // any larger value does.
  s.maxCharsPerLine = static_cast<uint8_t>(std::clamp<int>(job.font.MaxCharsPerLine, 0, 255));
  s.underline = run.underlineOn ? 1 : 0;
  s.continuation = run.continuationPending;
  return s;
}

Stop ScanOnePage(Job& job, LineReader& reader, const CancelCheck& cancel) {
  PrintRunState& run = job.run;
  ++run.pageCounter;
  run.pageStart[run.pageCounter] = static_cast<int32_t>(reader.Position());
  if (run.pageCounter == 1) {
    run.pageFont[1] = CurrentPageState(job);
    ApplyFontRecord(job, run.pageFont[1]);
  }
  run.lineCounter = 2;
  Stop stop = Stop::kDone;
  Text<255> line;
  while (run.lineCounter < job.derived.linesPerPage && !reader.AtEnd()) {
    if (stop == Stop::kDone && cancel && cancel()) stop = Stop::kEsc;
    ++run.lineCounter;
    if (reader.ReadForEnd(line) == LineEnd::kFormFeed) run.lineCounter = job.derived.linesPerPage;
  }
  run.pageFont[run.pageCounter + 1] = CurrentPageState(job);
  ApplyFontRecord(job, run.pageFont[run.pageCounter + 1]);
  return stop;
}

Stop ScanPageStarts(Job& job, const CancelCheck& cancel) {
  PrintRunState& run = job.run;
  const PageFontState first = CurrentPageState(job);
  const int32_t replaced = run.replacedChars;
  console::Write("Checking Page: ");
  run.statusColumn = console::WhereX();
  run.statusRow = console::WhereY();
  LineReader reader(job);
  Stop stop = ScanUntilEnd(job, reader, cancel);
  // A text refused or stopped needs no encoding; one that reads otherwise
  // than its start said is counted again from the state it began in.
  if (!run.tooManyPages && stop == Stop::kDone && DecideTextEncoding(job)) {
    ApplyFontRecord(job, first);
    run.underlineOn = first.underline != 0;
    run.replacedChars = replaced;
    run.pageStart.fill(0);
    run.pageFont.fill(PageFontState{});
    job.text.Seek(0);
    stop = ScanUntilEnd(job, reader, cancel);
  }
  while (run.pageCounter % 4 != 0) ++run.pageCounter;
  FillSheetTable(job);
  return stop;
}

void FillSheetTable(Job& job) {
  PrintRunState& run = job.run;
  run.sheetCount = static_cast<int16_t>(run.pageCounter / 4);
  ImposeSheets(run.pageCounter, job.booklet.SignatureSheets, run.sheetPages.data());
  run.signatureCount =
      static_cast<int16_t>(SignatureCount(run.pageCounter, job.booklet.SignatureSheets));
}
