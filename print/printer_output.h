// Printer output as the booklet engine and the soft-font loader send it.
#pragma once

#include <functional>
#include <string_view>

#include "print/job.h"
#include "print/stop.h"
#include "sink/printer_sink.h"

// Sends a group of printer commands that is complete: the printer gets it
// in order with everything before it, at its own pace.
void SendGroup(std::string_view bytes);

// What the printer is told of a pass of job: the text's name, the title,
// the paper chosen, and whether the duplex unit prints the booklet's sheets.
printer::JobInfo JobFor(const Job& job, printer::Pass pass);
// What the printer is told of the soft fonts sent for a booklet on paper.
printer::JobInfo SoftFontsJob(paper::Size paper);

// While one lives, every wait for the printer looks at the keyboard: Esc
// stops the wait and is kept (the pass then stops as after an Esc read
// between lines); other keys are dropped. A wait for a spooler command to
// finish its job says so on the screen. progress runs at every look, to
// show how far the printer has come.
class WhileWaitingForThePrinter {
 public:
  explicit WhileWaitingForThePrinter(std::function<void()> progress = nullptr);
  ~WhileWaitingForThePrinter();
  WhileWaitingForThePrinter(const WhileWaitingForThePrinter&) = delete;
  WhileWaitingForThePrinter& operator=(const WhileWaitingForThePrinter&) = delete;

  // Whether Esc stopped a wait since this began.
  bool EscPressed() const { return escPressed_; }

 private:
  bool escPressed_ = false;
};

// Ends the run: the last job handed over and the output put in place
// (sink/printer.h FinishRun), Esc stopping a wait for the printer.
void FinishPrinting();

// Ends the job of a pass and waits while the printer takes it, Esc
// stopping the wait: kEsc then.
Stop HandOverJob();
