// Printer faults in a batch run. With a terminal at hand (/dev/tty) the user
// is asked, as the retry box asks: the space bar tries again, A stops.
// Without one the program waits, trying again every second, up to --wait
// seconds for the fault to clear, and then gives up as an abort would.
#pragma once

#include <string_view>

#include "platform/critical_hook.h"

// The critical-error procedure (critical/critical_error.h) of a batch run.
void AnswerFaultInBatch(bool& retry, const Fault& fault);

// The printer reports not ready before the job: true to go on. Without a
// terminal, false when it stayed not ready for --wait seconds; the run then
// ends with ExitPrinterNotReady().
bool WaitForReadyPrinterInBatch();
// 150 + the code of a printer that is not ready, as an aborted fault ends.
int ExitPrinterNotReady();
