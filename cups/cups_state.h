// What a CUPS server says about a destination and a job, and what of it the
// user must be told: the fault for the program's retry-or-abort box.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace cups {

// IPP's printer-state and job-state values.
enum PrinterStateValue { kPrinterIdle = 3, kPrinterProcessing = 4, kPrinterStopped = 5 };
enum JobStateValue {
  kJobPending = 3,
  kJobHeld = 4,
  kJobProcessing = 5,
  kJobStopped = 6,
  kJobCanceled = 7,
  kJobAborted = 8,
  kJobCompleted = 9,
};

// A destination's printer-state, printer-state-reasons and printer-state-message.
struct PrinterState {
  int state = kPrinterIdle;
  std::vector<std::string> reasons;
  std::string message;
};

// A job's job-state, job-state-reasons, job-state-message and the printer's
// message about it (job-printer-state-message).
struct JobState {
  int state = kJobPending;
  std::vector<std::string> reasons;
  std::string message;
  std::string printerMessage;
};

// A fault for the critical error box: its code (the box's lines and the exit
// code 150 + code on abort), the problem text of a "Check the printer." box
// (at most 18 characters; empty: the code's own text) and the server's words
// for the reason line. code -1: nothing is wrong.
struct Fault {
  int code = -1;
  std::string problem;
  std::string reason;
  std::string keyword;  // the state reason it comes from, if any
  // What the user can do about it, for the run-time error report; may be empty.
  std::string advice;
  bool stopped = false;  // the user stopped the request (Esc): nothing to show
  explicit operator bool() const { return code >= 0; }
};

// The fault a destination's state shows: out of paper, not ready (off line,
// connecting, shut down, stopped) or a printer problem (jam, cover open,
// toner, tray, any other reason of error severity). Reasons of warning or
// report severity do not stop a job, except "offline-report", which is how
// CUPS's own backends say the printer does not answer.
Fault PrinterFault(const PrinterState& printer);

// True once a job has left the server's queue (canceled, aborted, completed).
bool JobEnded(int jobState);

// The fault of a job that ended without printing: aborted, canceled, or
// completed with a document-format or document-unprintable reason; a write
// fault with the server's message. No fault while the job runs or when it
// printed.
Fault JobFault(const JobState& job);

// The fault of a refused request (IPP status and CUPS's message): a
// destination that does not exist, is not accepting jobs or a server that
// cannot be reached is not ready; any other refusal is a write fault.
Fault RequestFault(int ippStatus, std::string_view message);

// A state reason keyword as words: "spool-area-full-error" is
// "Spool area full", at most 18 characters.
std::string ReasonWords(std::string_view keyword);

}  // namespace cups
