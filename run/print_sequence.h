// The print sequence of one job, stage by stage: prepare (checks, page scan,
// sheet count), the front pass, the wait while the stack is put back in the
// tray, the back pass, and the finish (title sheet, reset, completion screen).
#pragma once

#include <string>

#include "print/job.h"
#include "print/stop.h"

// How a print sequence ended: the run is over, for the reason stop gives
// (kDone: printed, or refused before printing), or the text to print could
// not be opened and the user went back to the job form, whose screen is back
// as it was.
struct JobEnd {
  bool backToForm = false;
  Stop stop = Stop::kDone;
};

// The whole sequence for job, printed with settings; each stage runs only
// when the one before it went on. The job's text stays open for the end steps to close.
JobEnd PrintSequence(Job& job, const Settings& settings);

// Who hears why a job cannot go on before it prints, and answers whether it
// goes on anyway: the console's notices, unless a run without a screen puts
// its own (each nullptr: the console's).
struct JobQuestions {
  // Nothing is printed; the run goes on to its end (or the form).
  void (*refuse)(const std::string& first_line, const std::string& second_line) = nullptr;
  // The file looks like no text (the notice says what it is): true prints it.
  bool (*printAnyway)(const std::string& notice) = nullptr;
  // The printer reports not ready: true goes on.
  bool (*printerNotReady)() = nullptr;
};
void SetJobQuestions(const JobQuestions& questions);
// A notice that stops the run before anything is printed: two lines, then
// Esc (or the run's own refuse).
void RefuseWithNotice(const std::string& first_line, const std::string& second_line);

// How the preparation ended: ready to print, refused (a refusal notice, the
// printer not ready, too many pages), Esc during the page scan, or back to
// the job form.
enum class Prepared { kReady, kStopped, kEsc, kBackToForm };
// Copies settings into job, with the values derived from them, then checks
// the job, opens its text and counts its pages.
Prepared PrepareJob(Job& job, const Settings& settings);

// The stages after it, each saying why it stopped (kDone: the next goes on).
Stop PrintFrontPass(Job& job);
Stop WaitForRefeed(Job& job);
Stop PrintBackPass(Job& job);
Stop FinishJob(Job& job);
// The stages from the front pass on, as F2 and a batch run print: the front
// pass, turnTheStack and the back pass (unless the duplex unit printed the
// backs), then FinishJob; pass runs each pass it is given (and may report
// on it). Why the first that stopped stopped, else kDone.
using StageFn = Stop (*)(Job& job);  // a stage of a job
Stop PrintTheJob(Job& job, StageFn turnTheStack, Stop (*pass)(Job& job, StageFn print));

// The title of the run's booklet in UTF-8 as it stands now, for the output
// that names the booklet when the run ends (main.cc's sinks): the title of
// the job options TitleOfRunFrom was given last; empty for none.
std::string RunTitle();
// The run sequence points it at the settings, then at each job under way
// (the title question may set the job's title); nullptr when the run ends.
void TitleOfRunFrom(const JobOptions* options);
