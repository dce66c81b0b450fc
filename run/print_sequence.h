// The print sequence of one job, stage by stage: prepare (checks, page scan,
// sheet count), the front pass, the wait while the stack is put back in the
// tray, the back pass, and the finish (title sheet, reset, completion screen).
#pragma once

// The whole sequence; each stage runs only when the one before it went on.
void PrintSequence();

// The stages, each false when the job stops there (a refusal notice, the
// printer not ready, Esc, too many pages).
bool PrepareJob();
bool PrintFrontPass();
bool WaitForRefeed();
bool PrintBackPass();
void FinishJob();
