// Where the platform layer meets a fault the user can fix (printer out of
// paper, off line, write-protected disk): it asks the installed handler,
// which answers retry (true) or abort (false).
#pragma once

#include <string>

// Critical error codes, as DOS numbers them.
enum CriticalCode {
  kCritWriteProtect = 0,
  kCritUnknownUnit = 1,
  kCritNotReady = 2,
  kCritUnknownCommand = 3,
  kCritCrc = 4,
  kCritBadLength = 5,
  kCritSeek = 6,
  kCritUnknownMedia = 7,
  kCritSectorNotFound = 8,
  kCritOutOfPaper = 9,
  kCritWriteFault = 10,
  kCritReadFault = 11,
  kCritGeneralFailure = 12,
};

// A fault met on a device, in the program's terms and in the system's words.
struct Fault {
  // The critical error to offer the user (kCritNotReady, kCritOutOfPaper,
  // ...), or -1 when a retry cannot help: the run then ends with the
  // run-time error `error` (an aborted critical error ends it with 150 + code).
  int code = -1;
  int error = 0;
  // The device as the box names it: "LPT1", the drive of a file ("C:"), a
  // CUPS queue.
  std::string device;
  // The system's own words: the errno text, the spooler's first line of
  // error output, a CUPS message. Shown in the critical-error box; may be empty.
  std::string reason;
  // For a printer problem (code kCritGeneralFailure): what the box names
  // after "Problem is " ("Paper jam"), at most 18 characters; empty for the
  // code's own text.
  std::string problem;
  // The failing step for the run-time error report: "writing to the
  // printer LPT1 (/dev/usb/lp0: No such device)".
  std::string place;
  // The user stopped the request with Esc while it waited for an answer
  // (printer::UserStopsWaiting): nothing to offer, the wait is over.
  bool stopped = false;
  // A condition the printer clears by itself once it is fixed (a CUPS
  // state reason: "media-empty"); empty for any other fault. The box gives
  // the printer time to clear it after a retry.
  std::string condition;
  // The same condition as the previous report of this request, with no look
  // in between that found the printer well.
  bool standing = false;
};

// A fault with nothing to say but its code and the device (a disk's drive).
Fault DeviceFault(int code, std::string device);

using CriticalErrorHandlerFn = bool (*)(const Fault& fault);

// nullptr: no handler, every critical error is aborted.
void SetCriticalErrorHandler(CriticalErrorHandlerFn handler);
CriticalErrorHandlerFn GetCriticalErrorHandler();
// True: try the request again. An abort makes the request fail with
// run-time error 150 + fault.code.
bool RaiseCriticalError(const Fault& fault);
