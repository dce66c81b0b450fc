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

printer::JobInfo JobFor(printer::Pass pass) {
  printer::JobInfo job;
  if (pass != printer::Pass::kSoftFonts) {
    job.textFile = jobOptions.FileToPrint.str();
    job.title = jobOptions.Title.str();
  }
  job.pass = pass;
  job.paper = ChosenPaperSize();
  job.duplex = (pass == printer::Pass::kFront || pass == printer::Pass::kBack) &&
               bookletOptions.Duplex;
  return job;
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
