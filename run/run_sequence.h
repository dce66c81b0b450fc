// One run of the program: start-up, the job form, the print sequence and the
// end steps, in their fixed order.
#pragma once

#include "run/print_sequence.h"

// The exit code of a run whose text changed while it was printed: the
// booklet is not whole and must be printed again.
constexpr int kExitTextChanged = 4;
// The exit code of a run whose job the user stopped after it had gone to a
// print command or a CUPS queue: the command was ended or the job cancelled,
// and what had printed by then is not the whole booklet.
constexpr int kExitJobStopped = 5;

// Runs the program on the command line already set (platform/args.h) and
// returns its exit code. The console backend must be installed.
int RunProgram();

// The stages, for tests that start part-way. SetUpRun is the start-up up
// to the job form (printer, settings, command line); StartUp adds the form.
// They fill settings: the settings files, then the command line over them.
void SetUpRun(Settings& settings);
// kDone: the form (or the preview at start) asked to print; kQuit: quit.
Stop StartUp(Settings& settings);
// stop: why the run's job stopped (anything but kDone drops what the
// printer has not taken); exitCode: the code of a run whose text did not
// change. The job's text is closed by then, or closes as the job goes.
[[noreturn]] void EndSteps(Stop stop, int exitCode = 0);
