#include "run/run_sequence.h"

#include <new>
#include <string>

#include "critical/critical_error.h"
#include "platform/console.h"
#include "platform/exit.h"
#include "print/pcl.h"
#include "print/printer_output.h"
#include "print/text_file.h"
#include "printer/printer_ready.h"
#include "run/command_line.h"
#include "run/preview_job.h"
#include "run/print_sequence.h"
#include "screens/job_screen.h"
#include "settings/settings.h"
#include "settings/settings_files.h"
#include "sink/printer.h"
#include "ui/cursor_shape.h"
#include "ui/date_text.h"
#include "ui/screen_stack.h"

void SetUpRun(Settings& settings) {
  InstallCriticalErrorHandler();
  InitCursorShape();
  InitScreenStack();
  int error = 0;
  std::string place;
  if (!printer::Open(&error, &place)) RunTimeError(error, place);
  settings = DefaultSettings();
  ReadConfigFile(settings.font, settings.booklet);
  ReadGeometryFile(settings.font.SoftFontMask.view(), settings.geometry);
  settings.dateStampText = DateTimeText();
  console::TextColor(7);
  console::ClrScr();
  ClearJobTexts(settings.job);
  ParseCommandLine(settings);
}

namespace {

// The forms of a run do what they say; F6 shows the preview.
FormActions RunsFormActions() {
  FormActions actions;
  actions.preview = [](const Settings& settings) {
    return PreviewTheJob(settings) == PreviewResult::kPrint;
  };
  return actions;
}

}  // namespace

Stop StartUp(Settings& settings) {
  SetUpRun(settings);
  DrawFrame(1, 2, 80, 24, 15, "");
  DrawJobScreen(settings.job);
  if (PreviewAtStart()) {
    // Straight into the preview: Esc there quits, F2 prints; a preview that
    // could not be shown leaves the form to put the job right.
    switch (PreviewTheJob(settings)) {
      case PreviewResult::kPrint:
        return Stop::kDone;
      case PreviewResult::kBack:
        return Stop::kQuit;
      case PreviewResult::kNotShown:
        break;
    }
  }
  return RunJobScreen(settings, RunsFormActions());
}

void EndSteps(Stop stop, int exitCode) {
  bool cancelled = false;
  if (stop != Stop::kDone) {
    // What the printer has not taken of a stopped job is not sent. A
    // spooled job given up was never printed: there is nothing to reset.
    cancelled = printer::AbandonJob() && printer::JobsStartFresh();
    if (!cancelled && PrinterReady()) SendGroup(pcl::kReset);
  }
  FinishPrinting();
  console::ClrScr();
  // A code the caller gives (Ctrl-C in batch) says more than a stopped job.
  Halt(stop == Stop::kTextChanged ? kExitTextChanged
       : exitCode != 0      ? exitCode
       : cancelled          ? kExitJobStopped
                            : 0);
}

int RunProgram() {
  try {
    try {
      // The choices the forms edit between jobs, and the job they print.
      Settings settings;
      Job job;
      // The form's title names the booklet until a job takes it over.
      TitleOfRunFrom(&settings.job);
      Stop stop = StartUp(settings);
      while (stop == Stop::kDone) {
        const JobEnd end = PrintSequence(job, settings);
        stop = end.stop;
        if (!end.backToForm) break;
        stop = RunJobScreen(settings, RunsFormActions());
      }
      if (stop != Stop::kDone) console::ClrScr();
      CloseTextFile(job.text);
      EndSteps(stop);
    } catch (const std::bad_alloc&) {
      RunTimeError(kErrHeapOverflow, "allocating memory");
    }
  } catch (const ProgramExit& e) {
    TitleOfRunFrom(nullptr);
    return e.code;
  }
}
