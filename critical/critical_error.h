// The prompt that answers a critical error (printer out of paper or off
// line, drive not ready, write-protected disk): a box in the middle of the
// screen that lets the user fix the fault and retry, or abort the request.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/critical_hook.h"
#include "platform/text.h"

// A procedure that answers a critical error: sets retry to try the request
// again, leaves it false to abort.
using CriticalErrorProc = void (*)(bool& retry, const Fault& fault);

// The prompt's state for the whole run.
struct CriticalErrorState {
  // The procedure the next critical error runs; nullptr while one runs, so a
  // critical error raised while the box is up goes straight to the previous
  // handler and fails. A procedure may install another one here to run next.
  CriticalErrorProc criticalErrorProc = nullptr;
  // The handler found at installation, handed what no procedure retried.
  CriticalErrorHandlerFn previousHandler = nullptr;
  bool installed = false;
  int boxRow = 0;  // the row WriteBoxLine writes next
  // The printer's condition the last retry was answered on, and until when
  // (MonotonicMs) the printer has to clear it before it is asked about again.
  std::string retriedCondition;
  int64_t clearByMs = 0;
};

// After the space bar on a condition the printer clears itself (paper
// loaded, cover shut) the printer has this long to clear it before the box
// comes back.
constexpr int64_t kClearConditionMs = 15000;
CriticalErrorState& CriticalError();

// The problem texts by critical error code (0 to 12); the codes with lines of
// their own (0, 2, 9) have empty entries.
extern const Text<18> CriticalErrorTexts[13];

// Installs the handler for the whole run and registers its removal with the
// end-of-program handlers. Safe to call twice.
void InstallCriticalErrorHandler();
// Puts the handler found at installation back.
void RestoreCriticalErrorHandler();

// The hook the platform layer raises: runs the criticalErrorProc chain, and
// when nothing answered retry hands the error to the previous handler. A
// condition still standing within its time after a retry is retried at once.
bool CriticalErrorHandler(const Fault& fault);

// Shows the box, sounds the alarm and reads one key; the screen, cursor,
// colours, console window and break checking come back exactly as before.
void ShowCriticalError(bool& retry, const Fault& fault);

// The lines that say what is wrong, as the box shows them between its empty
// first line and the system's reason; the device in screen cells.
std::vector<std::string> CriticalErrorLines(const Fault& fault, std::string_view device);

// One message line, centred in 44 columns between the box's sides, at the
// current box row; the row moves down by one.
void WriteBoxLine(std::string_view text);
