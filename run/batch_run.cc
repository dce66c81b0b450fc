#include "run/batch_run.h"

#include <new>
#include <string>

#include "critical/critical_error.h"
#include "platform/batch_backend.h"
#include "platform/charset.h"
#include "platform/console.h"
#include "platform/exit.h"
#include "platform/program_state.h"
#include "platform/signals.h"
#include "platform/standard_input.h"
#include "platform/tty_prompt.h"
#include "print/printer_output.h"
#include "print/prompts.h"
#include "print/text_kind.h"
#include "run/batch_faults.h"
#include "run/batch_report.h"
#include "run/print_sequence.h"
#include "run/run_sequence.h"
#include "settings/settings.h"
#include "sink/printer.h"

namespace {

struct BatchState {
  int stopCode = kExitRefused;  // the exit code of a job that stops before it prints
};
BatchState& State() { return ModuleState<BatchState>(); }

void Refuse(const std::string& first_line, const std::string& second_line) {
  BatchSay(first_line);
  if (!second_line.empty()) BatchSay(second_line);
}

bool RefuseNotAText(const std::string& notice) {
  BatchSay(notice);
  BatchSay("--force prints it anyway");
  return false;
}

bool PrinterNotReady() {
  if (WaitForReadyPrinterInBatch()) return true;
  State().stopCode = ExitPrinterNotReady();
  return false;
}

// The exit code of a job that stopped (stop says why; kDone: refused before
// anything printed): Ctrl-C's, else the stage's.
[[noreturn]] void Stopped(Stop stop = Stop::kDone) {
  if (Interrupted()) BatchSay("stopped by Ctrl-C");
  EndSteps(stop, Interrupted() ? kExitInterrupted : State().stopCode);
}

// "-": the text is what standard input holds, kept where the passes can
// read it again.
void TakeStandardInput(JobOptions& options) {
  if (options.FileToPrint != "-") return;
  std::string why;
  uint64_t size = 0;
  if (!KeepStandardInput(&why, &size)) {
    if (!Interrupted()) BatchSay(charset::NameToCells(why) + ": nothing printed");
    Stopped();
  }
  if (size == 0) {
    BatchSay("standard input is empty: nothing printed");
    Stopped();
  }
  options.FileToPrint = kStandardInputName;
}

// Turning the stack over needs a person, who is asked on the terminal; a
// file or a PDF takes both passes straight on.
Stop TurnTheStack(Job& job) {
  if (!printer::PaperMoves()) return Stop::kDone;
  if (const Stop stop = HandOverJob(); stop != Stop::kDone) return stop;
  EndProgressLine();
  TtyPrompt tty;
  const char* question = job.derived.seriesIIOn
                             ? "Put the stack back as it lies, then press Enter "
                             : "Turn the stack end for end and put it back, then press Enter ";
  if (tty.WaitForEnter(question)) return Stop::kDone;
  if (!Interrupted()) BatchSay("no answer from the terminal: the back sides were not printed");
  return Stop::kEsc;
}

Stop Pass(Job& job, StageFn print) {
  BeginPassReport(job);
  const Stop stop = print(job);
  if (stop == Stop::kDone) EndPassReport();
  return stop;
}

// "story.txt: 3 sheets": the text's name in screen cells, as notices show it.
std::string TextAndSheets(const Job& job) {
  const int sheets = job.run.sheetCount;
  return charset::NameToCells(job.options.FileToPrint.view()) + ": " + std::to_string(sheets) +
         (sheets == 1 ? " sheet" : " sheets");
}

void SayWhereItWent(const Job& job) {
  const std::string where = printer::Where();
  BatchSay(TextAndSheets(job) + " printed" +
           (where.empty() ? "" : " to " + charset::NameToCells(where)));
  for (const std::string& note : printer::Notes()) BatchSay(note);
}

[[noreturn]] void BatchJob() {
  // The run's choices, from the settings files and the command line.
  Settings settings;
  TitleOfRunFrom(&settings.job);
  SetUpRun(settings);
  CriticalError().criticalErrorProc = AnswerFaultInBatch;
  SetJobQuestions({Refuse, RefuseNotAText, PrinterNotReady});
  TakeStandardInput(settings.job);
  if (!settings.booklet.Duplex && printer::PaperMoves() && !HaveTty()) {
    BatchSay(
        "a two-pass booklet needs someone to turn the paper: use --duplex, or --output=FILE.pdf");
    Stopped();
  }
  // The job's text closes with it, however the run ends.
  Job job;
  switch (PrepareJob(job, settings)) {
    case Prepared::kReady:
      break;
    case Prepared::kEsc:
      Stopped(Stop::kEsc);
    default:
      Stopped();
  }
  TitleOfRunFrom(&job.options);
  BatchSay(TextAndSheets(job));
  if (const std::string note = ReplacedCharactersNote(job); !note.empty()) BatchSay(note);
  // FinishJob's title question and completion screen read no key here (the
  // batch console answers every wait with Esc): a cover comes only with a
  // title given.
  const Stop stop = PrintTheJob(job, TurnTheStack, Pass);
  if (stop == Stop::kFault) printer::EndGivenUp();
  EndProgressLine();
  if (stop == Stop::kTextChanged) {
    BatchSay("The text changed after its pages were counted and must be printed again.");
    BatchSay("Nothing more of it was printed.");
  }
  if (stop != Stop::kDone) Stopped(stop);
  SayWhereItWent(job);
  EndSteps(Stop::kDone);
}

}  // namespace

int RunBatch() {
  BatchBackend backend;
  console::SetBackend(&backend);
  backend.SetPollHook(ReportProgress);
  TreatInterruptAsKey(true);
  AddExitHandler(EndProgressLine);
  try {
    try {
      BatchJob();
    } catch (const std::bad_alloc&) {
      RunTimeError(kErrHeapOverflow, "allocating memory");
    }
  } catch (const ProgramExit& e) {
    TitleOfRunFrom(nullptr);
    console::SetBackend(nullptr);
    TreatInterruptAsKey(false);
    return e.code;
  }
}
