// The print sequence of one job, stage by stage: prepare (checks, page scan,
// sheet count), the front pass, the wait while the stack is put back in the
// tray, the back pass, and the finish (title sheet, reset, completion screen).
#pragma once

// How a print sequence ended: the run is over, or the text to print could
// not be opened and the user went back to the job form, whose screen is back
// as it was.
enum class JobEnd { kOver, kBackToForm };

// The whole sequence; each stage runs only when the one before it went on.
JobEnd PrintSequence();

// How the preparation ended: ready to print, stopped (a refusal notice, the
// printer not ready, Esc, too many pages), or back to the job form.
enum class Prepared { kReady, kStopped, kBackToForm };
Prepared PrepareJob();

// The stages after it, each false when the job stops there (Esc).
bool PrintFrontPass();
bool WaitForRefeed();
bool PrintBackPass();
void FinishJob();
