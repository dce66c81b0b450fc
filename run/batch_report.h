// What a batch run writes on standard error: its notices, each a line of
// its own beginning "quirette: ", and its progress: a bar with the side and
// sheet counts when standard error is a terminal, one line per pass
// otherwise.
#pragma once

#include <string>

#include "print/job.h"

// A notice; screen cells (code page 437) reach the terminal as UTF-8, and
// the kept standard input is named "standard input".
void BatchSay(const std::string& cells);

// A pass of job begins: the bar starts from its first sheet and follows the
// job until the pass is over.
void BeginPassReport(Job& job);
// At every look at the keyboard: the bar follows the sheet being printed.
void ReportProgress();
// The pass is over: the bar's line ends, or the pass's one line is written.
void EndPassReport();

// Ends a bar's line, so that what follows starts a line of its own.
void EndProgressLine();

// The progress of a pass, as the bar and the pass's line show it, with
// done sheets of the pass printed: "front sides: sheet 2 of 3, side 2 of 6".
std::string PassProgressText(const Job& job, int done);
