// Whether the printer can take a job, and the pop-up that says what to do
// when it cannot.
#pragma once

// True when the printer reports not busy (status bit 7).
bool PrinterReady();
// The "Printer Error" pop-up; false when the user pressed Esc, true for any
// other key (go on anyway).
bool PrinterErrorPrompt();
