// Where the platform layer meets a fault the user can fix (printer out of
// paper, off line, write-protected disk): it asks the installed handler,
// which answers retry (true) or abort (false).
#pragma once

#include <string_view>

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

using CriticalErrorHandlerFn = bool (*)(int code, std::string_view device);

// nullptr: no handler, every critical error is aborted.
void SetCriticalErrorHandler(CriticalErrorHandlerFn handler);
CriticalErrorHandlerFn GetCriticalErrorHandler();
// True: try the request again. An abort makes the request fail with
// run-time error 150 + code. reason: the system's own words for the fault
// ("No such device"), for the handler to show; empty when there are none.
// problem: for a printer's own problem, the words after "Problem is " in
// place of the code's text ("Paper jam"); empty for the code's text.
bool RaiseCriticalError(int code, std::string_view device, std::string_view reason = {},
                        std::string_view problem = {});
// While the handler answers: the reason and problem RaiseCriticalError was given.
std::string_view CriticalErrorReason();
std::string_view CriticalErrorProblem();
