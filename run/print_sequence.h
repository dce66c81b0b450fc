// The print sequence of one job, stage by stage: prepare (checks, page scan,
// sheet count), the front pass, the wait while the stack is put back in the
// tray, the back pass, and the finish (title sheet, reset, completion screen).
#pragma once

#include <string>

// How a print sequence ended: the run is over, or the text to print could
// not be opened and the user went back to the job form, whose screen is back
// as it was.
enum class JobEnd { kOver, kBackToForm };

// The whole sequence; each stage runs only when the one before it went on.
JobEnd PrintSequence();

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

// How the preparation ended: ready to print, stopped (a refusal notice, the
// printer not ready, Esc, too many pages), or back to the job form.
enum class Prepared { kReady, kStopped, kBackToForm };
Prepared PrepareJob();

// The stages after it, each false when the job stops there (Esc).
bool PrintFrontPass();
bool WaitForRefeed();
bool PrintBackPass();
void FinishJob();
