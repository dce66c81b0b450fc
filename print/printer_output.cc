#include "print/printer_output.h"

#include "platform/console.h"
#include "platform/keys.h"
#include "settings/settings.h"
#include "sink/printer.h"

namespace {

// A spooler that takes its job at once is not worth a line on the screen.
constexpr int kLooksBeforeTelling = 10;

}  // namespace

void SendGroup(std::string_view bytes) {
  printer::Write(bytes);
  printer::Flush();
}

printer::JobInfo JobFor(const Job& job, printer::Pass pass) {
  printer::JobInfo info;
  if (pass != printer::Pass::kSoftFonts) {
    info.textFile = job.options.FileToPrint.str();
    info.title = job.options.Title.str();
  }
  info.pass = pass;
  info.paper = ChosenPaperSize(job.booklet);
  info.duplex = (pass == printer::Pass::kFront || pass == printer::Pass::kBack) &&
                job.booklet.Duplex;
  return info;
}

printer::JobInfo SoftFontsJob(paper::Size paper) {
  printer::JobInfo info;
  info.pass = printer::Pass::kSoftFonts;
  info.paper = paper;
  return info;
}

WhileWaitingForThePrinter::WhileWaitingForThePrinter(std::function<void()> progress) {
  printer::SetWaitHook([this, progress = std::move(progress), looks = 0]() mutable {
    if (progress) progress();
    if (printer::WaitingForJobEnd() && ++looks == kLooksBeforeTelling) {
      console::WriteLn("Waiting for " + printer::JobEndWaitsFor() +
                       " to finish the job.  \"Esc\" stops it.");
    }
    if (!EscWaiting()) return false;
    escPressed_ = true;
    return true;
  });
}

WhileWaitingForThePrinter::~WhileWaitingForThePrinter() { printer::SetWaitHook(nullptr); }

void FinishPrinting() {
  // The screen is empty by now: a printer that stops taking the end of the
  // output must not leave the user before a blank screen.
  int looks = 0;
  WhileWaitingForThePrinter waiting([&looks] {
    if (!printer::WaitingForJobEnd() && ++looks == kLooksBeforeTelling)
      console::WriteLn("Waiting for the printer to take the end of the output.  \"Esc\" stops it.");
  });
  printer::FinishRun();
}

Stop HandOverJob() {
  WhileWaitingForThePrinter waiting;
  return printer::EndJob() && !waiting.EscPressed() ? Stop::kDone : Stop::kEsc;
}
