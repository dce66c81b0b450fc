#include "run/preview_job.h"

#include <memory>
#include <string>
#include <utility>

#include "platform/charset.h"
#include "platform/console.h"
#include "print/pcl.h"
#include "print/printer_output.h"
#include "print/sheet_order.h"
#include "print/text_file.h"
#include "print/title_page.h"
#include "render/preview_drawings.h"
#include "run/print_sequence.h"
#include "screens/preview_screen.h"
#include "settings/settings.h"
#include "sink/memory_sink.h"
#include "sink/printer.h"
#include "ui/screen_stack.h"

namespace {

// The job as F2 would print it, into pcl. False when it stopped (Esc, or
// the text changed while it was read).
bool PrintIntoMemory(Job& job, std::string* pcl) {
  // Every copy of a side looks the same: the preview shows one.
  job.options.Copies = "1";
  bool whole = false;
  {
    printer::Diversion diversion(std::make_unique<printer::MemorySink>(pcl));
    whole = PrintFrontPass(job) == Stop::kDone &&
            (job.booklet.Duplex || PrintBackPass(job) == Stop::kDone);
    // Without a title the question comes when printing; the preview has no cover.
    if (whole && !job.options.Title.empty()) {
      PrintTitlePage(job);
      SendGroup(pcl::kReset);
    }
  }
  return whole;
}

// The sides in the order the job prints them, with what lies on each.
PreviewJob SidesOfTheJob(const Job& printed) {
  const PrintRunState& run = printed.run;
  const bool seriesII = printed.derived.seriesIIOn;
  PreviewJob job;
  job.sheetCount = run.sheetCount;
  job.pageCount = run.pageCounter;
  job.blank.assign(static_cast<std::size_t>(job.pageCount) + 1, false);
  for (int page = 2; page <= job.pageCount && page <= kMaxPages; ++page)
    job.blank[page] = run.pageStart[page] == 0;
  std::vector<SideToPrint> order;
  if (printed.booklet.Duplex) {
    order = PassSides(PrintedSides::kBoth, job.sheetCount, seriesII);
  } else {
    order = PassSides(PrintedSides::kFronts, job.sheetCount, seriesII);
    for (const SideToPrint& side : PassSides(PrintedSides::kBacks, job.sheetCount, seriesII))
      order.push_back(side);
  }
  for (const SideToPrint& side : order) {
    const SheetPages& pages = run.sheetPages[side.sheet];
    job.sides.push_back({side.sheet, side.front, side.front ? pages.frontLeft : pages.backLeft,
                         side.front ? pages.frontRight : pages.backRight});
  }
  if (!printed.options.Title.empty()) job.sides.push_back({0, true, 0, 0});
  return job;
}

// What the scan and the passes leave in the run's state, taken back: the
// run goes on from the form as if the preview had not been.
void ForgetTheRun(Job& job) {
  CloseTextFile(job.text);
  console::Window(1, 1, 80, 25);
}

// The helper that draws the sides could not: the notice, then the form.
void CannotPreview(const std::string& why) {
  console::Window(1, 1, 80, 25);
  RefuseWithNotice("The preview cannot be drawn", charset::NameToCells(why));
}

}  // namespace

PreviewResult PreviewTheJob(const Settings& settings) {
  PushScreen();
  PreviewResult result = PreviewResult::kNotShown;
  // A job of its own, thrown away with what it read.
  Job job;
  if (PrepareJob(job, settings) == Prepared::kReady) {
    std::string pcl;
    if (PrintIntoMemory(job, &pcl)) {
      render::HelperSides drawings(std::move(pcl), job.derived.paperSize);
      PreviewJob sides = SidesOfTheJob(job);
      sides.drawings = &drawings;
      // A side the stream did not print is not offered.
      if (static_cast<int>(sides.sides.size()) > drawings.Count())
        sides.sides.resize(drawings.Count());
      switch (drawings.failed() ? PreviewEnd::kFailed : ShowPreview(sides)) {
        case PreviewEnd::kPrint:
          result = PreviewResult::kPrint;
          break;
        case PreviewEnd::kBack:
          result = PreviewResult::kBack;
          break;
        case PreviewEnd::kFailed:
          CannotPreview(drawings.failed() ? drawings.error() : sides.failure);
          break;
      }
    }
  }
  ForgetTheRun(job);
  PopScreen();
  return result;
}
