#include "print/print_pass.h"

#include <cstdio>
#include <deque>

#include "platform/console.h"
#include "platform/keys.h"
#include "print/line_reader.h"
#include "print/page_render.h"
#include "print/printer_output.h"
#include "print/sheet_order.h"
#include "print/text_file.h"
#include "settings/settings.h"
#include "sink/printer.h"

namespace {

// Where each page's bytes begin in the printer stream: its number is shown
// once the printer has taken what came before it, so the screen names the
// page being handed over, not one rendered ahead.
struct PageMark {
  uint64_t at;
  int page;
};

struct PassProgress {
  const PrintRunState& run;  // where the screen shows the page number
  std::deque<PageMark> marks;
};

void ShowPageNumber(const PrintRunState& run, int page) {
  char number[16];
  std::snprintf(number, sizeof number, "%3d", page);
  console::GotoXY(run.statusColumn, run.statusRow);
  console::WriteLn(number);
}

void ShowTakenPages(PassProgress& progress) {
  const uint64_t taken = printer::BytesTaken();
  int shown = -1;
  while (!progress.marks.empty() && progress.marks.front().at <= taken) {
    shown = progress.marks.front().page;
    progress.marks.pop_front();
  }
  if (shown >= 0) ShowPageNumber(progress.run, shown);
}

Stop PrintHalf(Job& job, PassProgress& progress, LineReader& reader, const CancelCheck& cancel,
               int page, bool leftHalf) {
  ByteFile& text = job.text;
  const PrintRunState& run = job.run;
  // A page ends where the next one begins: its bytes come in one read.
  if (page >= 1 && page < kMaxPages && run.pageStart[page + 1] > run.pageStart[page])
    text.Seek(run.pageStart[page],
              static_cast<std::size_t>(run.pageStart[page + 1] - run.pageStart[page]));
  else
    text.Seek(run.pageStart[page]);
  progress.marks.push_back({printer::BytesWritten(), page});
  ShowTakenPages(progress);
  const Stop stop = RenderPage(job, page, leftHalf, reader, cancel);
  ShowTakenPages(progress);
  return stop;
}

PrintedSides ThisPass(const Job& job) {
  const PrintRunState& run = job.run;
  if (job.booklet.Duplex) return PrintedSides::kBoth;
  return run.frontPass ? PrintedSides::kFronts : PrintedSides::kBacks;
}

// What has not reached the printer of a side mixed from two texts is
// dropped with the job, as after Esc.
Stop PrintSides(Job& job, PassProgress& progress, const WhileWaitingForThePrinter& waiting) {
  PrintRunState& run = job.run;
  // Esc read between lines, or one that stopped a wait for the printer, or a
  // printer fault the user gave up.
  const CancelCheck cancel = [&waiting] {
    return waiting.EscPressed() || EscWaitingInLoop() || printer::GaveUp();
  };
  LineReader reader(job);
  const int count = run.sheetCount < kMaxSheets ? run.sheetCount : kMaxSheets;
  bool firstSide = true;
  for (const SideToPrint& side : PassSides(ThisPass(job), count, job.derived.seriesIIOn)) {
    run.currentSheet = static_cast<int16_t>(side.sheet);
    const SheetPages& sheet = run.sheetPages[side.sheet];
    // Every page of a pass comes from the text the scan counted: a text
    // changed since (cut short, rewritten) stops the pass before the page
    // that would mix the two. The bytes are compared once a pass; each
    // side's check before its ejection covers the start of the next.
    if (firstSide && !TextStillAsCounted(job, true)) return Stop::kTextChanged;
    firstSide = false;
    const int left = side.front ? sheet.frontLeft : sheet.backLeft;
    if (PrintHalf(job, progress, reader, cancel, left, true) != Stop::kDone ||
        waiting.EscPressed())
      return Stop::kEsc;
    if (!TextStillAsCounted(job, false)) return Stop::kTextChanged;
    const int right = side.front ? sheet.frontRight : sheet.backRight;
    const Stop rightStop = PrintHalf(job, progress, reader, cancel, right, false);
    if (!TextStillAsCounted(job, false)) return Stop::kTextChanged;
    // A side stopped in its right half is ejected with what it holds.
    EjectPage();
    if (rightStop != Stop::kDone || waiting.EscPressed()) return Stop::kEsc;
  }
  return Stop::kDone;
}

}  // namespace

Stop PrintPass(Job& job) {
  PrintRunState& run = job.run;
  run.continuationPending = false;
  console::Write("Printing Page: ");
  run.statusColumn = console::WhereX();
  run.statusRow = console::WhereY();

  PassProgress progress{run, {}};
  WhileWaitingForThePrinter waiting([&] { ShowTakenPages(progress); });
  const printer::FaultsGiveUpTheJob faultsGiveUp;
  // The scan counted the characters the symbol set lacks, each once; the
  // pass reads them again and counts none.
  const int32_t replaced = run.replacedChars;
  const Stop stop = PrintSides(job, progress, waiting);
  run.replacedChars = replaced;
  // The pass is over once the printer has taken it all.
  if (stop == Stop::kDone) printer::Drain();
  if (printer::GaveUp()) return Stop::kFault;
  ShowTakenPages(progress);
  return stop;
}
