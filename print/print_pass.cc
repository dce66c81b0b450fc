#include "print/print_pass.h"

#include <cstdio>
#include <deque>

#include "platform/console.h"
#include "platform/keys.h"
#include "platform/printer.h"
#include "print/line_reader.h"
#include "print/page_render.h"
#include "print/printer_output.h"
#include "print/sheet_order.h"
#include "print/text_file.h"
#include "settings/settings.h"

namespace {

// Where each page's bytes begin in the printer stream: its number is shown
// once the printer has taken what came before it, so the screen names the
// page being handed over, not one rendered ahead.
struct PageMark {
  uint64_t at;
  int page;
};

struct PassProgress {
  std::deque<PageMark> marks;
};

void ShowPageNumber(int page) {
  char number[16];
  std::snprintf(number, sizeof number, "%3d", page);
  console::GotoXY(printRun.statusColumn, printRun.statusRow);
  console::WriteLn(number);
}

void ShowTakenPages(PassProgress& progress) {
  const uint64_t taken = printer::BytesTaken();
  int shown = -1;
  while (!progress.marks.empty() && progress.marks.front().at <= taken) {
    shown = progress.marks.front().page;
    progress.marks.pop_front();
  }
  if (shown >= 0) ShowPageNumber(shown);
}

Stop PrintHalf(PassProgress& progress, ByteFile& text, LineReader& reader,
               const CancelCheck& cancel, int page, bool leftHalf) {
  const PrintRunState& run = printRun;
  // A page ends where the next one begins: its bytes come in one read.
  if (page >= 1 && page < kMaxPages && run.pageStart[page + 1] > run.pageStart[page])
    text.Seek(run.pageStart[page],
                  static_cast<std::size_t>(run.pageStart[page + 1] - run.pageStart[page]));
  else
    text.Seek(run.pageStart[page]);
  progress.marks.push_back({printer::BytesWritten(), page});
  ShowTakenPages(progress);
  const Stop stop = RenderPage(page, leftHalf, reader, cancel);
  ShowTakenPages(progress);
  return stop;
}

PrintedSides ThisPass() {
  if (bookletOptions.Duplex) return PrintedSides::kBoth;
  return printRun.frontPass ? PrintedSides::kFronts : PrintedSides::kBacks;
}

// What has not reached the printer of a side mixed from two texts is
// dropped with the job, as after Esc.
Stop PrintSides(ByteFile& text, PassProgress& progress, const WhileWaitingForThePrinter& waiting) {
  PrintRunState& run = printRun;
  // Esc read between lines, or one that stopped a wait for the printer.
  const CancelCheck cancel = [&waiting] { return waiting.EscPressed() || EscWaitingInLoop(); };
  LineReader reader(text);
  const int count = run.sheetCount < kMaxSheets ? run.sheetCount : kMaxSheets;
  bool firstSide = true;
  for (const SideToPrint& side : PassSides(ThisPass(), count, derived.seriesIIOn)) {
    run.currentSheet = static_cast<int16_t>(side.sheet);
    const SheetPages& sheet = run.sheetPages[side.sheet];
    // Every page of a pass comes from the text the scan counted: a text
    // changed since (cut short, rewritten) stops the pass before the page
    // that would mix the two. The bytes are compared once a pass; each
    // side's check before its ejection covers the start of the next.
    if (firstSide && !TextStillAsCounted(text, true)) return Stop::kTextChanged;
    firstSide = false;
    const int left = side.front ? sheet.frontLeft : sheet.backLeft;
    if (PrintHalf(progress, text, reader, cancel, left, true) != Stop::kDone ||
        waiting.EscPressed())
      return Stop::kEsc;
    if (!TextStillAsCounted(text, false)) return Stop::kTextChanged;
    const int right = side.front ? sheet.frontRight : sheet.backRight;
    const Stop rightStop = PrintHalf(progress, text, reader, cancel, right, false);
    if (!TextStillAsCounted(text, false)) return Stop::kTextChanged;
    // A side stopped in its right half is ejected with what it holds.
    EjectPage();
    if (rightStop != Stop::kDone || waiting.EscPressed()) return Stop::kEsc;
  }
  return Stop::kDone;
}

}  // namespace

Stop PrintPass(Job& job) {
  PrintRunState& run = printRun;
  run.continuationPending = false;
  console::Write("Printing Page: ");
  run.statusColumn = console::WhereX();
  run.statusRow = console::WhereY();

  PassProgress progress;
  WhileWaitingForThePrinter waiting([&] { ShowTakenPages(progress); });
  // The scan counted the characters the symbol set lacks, each once; the
  // pass reads them again and counts none.
  const int32_t replaced = run.replacedChars;
  const Stop stop = PrintSides(job.text, progress, waiting);
  run.replacedChars = replaced;
  // The pass is over once the printer has taken it all.
  if (stop == Stop::kDone) printer::Drain();
  ShowTakenPages(progress);
  return stop;
}
