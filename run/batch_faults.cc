#include "run/batch_faults.h"

#include <cstring>
#include <string>

#include "critical/critical_error.h"
#include "platform/charset.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/critical_hook.h"
#include "platform/exit.h"
#include "platform/program_state.h"
#include "platform/signals.h"
#include "platform/tty_prompt.h"
#include "printer/printer_ready.h"
#include "run/batch_report.h"
#include "run/options.h"

namespace {

constexpr int kRetryEveryMs = 1000;
// A fault raised again this soon after it was answered is the same fault,
// still there (a CUPS printer gets fifteen seconds to clear its reason).
constexpr int64_t kSameFaultWithinMs = 30000;

struct FaultWait {
  int64_t since = -1;     // when the fault was first met
  int64_t answered = -1;  // when it was last answered with a retry
};
FaultWait& Wait() { return ModuleState<FaultWait>(); }

std::string FaultText(const Fault& fault) {
  std::string text;
  for (const std::string& line : CriticalErrorLines(fault, fault.device)) {
    if (line.empty()) continue;
    if (!text.empty()) text += " ";
    text += line;
  }
  if (!fault.reason.empty()) text += " (" + charset::NameToCells(fault.reason) + ")";
  return text;
}

std::string Seconds(int n) { return std::to_string(n) + (n == 1 ? " second" : " seconds"); }

// Asks on the terminal; true for a retry.
bool AskOnTerminal(TtyPrompt& tty) {
  const char key =
      tty.ReadKey("Fix the printer, then press the space bar to try again, or A to stop: ");
  return key != 0 && std::strchr("AaQq\x1b\x03", key) == nullptr;
}

}  // namespace

void AnswerFaultInBatch(bool& retry, const Fault& fault) {
  if (retry) return;
  const std::string what = FaultText(fault);
  TtyPrompt tty;
  if (tty.Open()) {
    BatchSay(what);
    retry = AskOnTerminal(tty);
    return;
  }
  FaultWait& w = Wait();
  const int limit = Choices().waitSeconds;
  const int64_t now = MonotonicMs();
  if (w.since < 0 || now - w.answered > kSameFaultWithinMs) {
    w.since = now;
    BatchSay(what + ": waiting up to " + Seconds(limit) + " for it to clear");
  }
  if (now - w.since >= int64_t{limit} * 1000) {
    // A CUPS printer takes its own time to clear a reason between two asks,
    // so the wait may have run past the limit.
    BatchSay(what + ": given up after " + Seconds(static_cast<int>((now - w.since + 500) / 1000)));
    w = FaultWait{};
    return;
  }
  console::Delay(kRetryEveryMs);
  w.answered = MonotonicMs();
  // Ctrl-C while waiting stops as A does.
  retry = !InterruptPending();
}

int ExitPrinterNotReady() { return kErrCriticalBase + static_cast<int>(kCritNotReady); }

bool WaitForReadyPrinterInBatch() {
  const std::string what = FaultText(DeviceFault(kCritNotReady, "LPT1"));
  TtyPrompt tty;
  if (tty.Open()) {
    BatchSay(what);
    // As the "Printer Error" pop-up: going on is the user's choice.
    return tty.WaitForEnter("Press Enter to go on when it is ready, or Ctrl-C to stop: ");
  }
  const int limit = Choices().waitSeconds;
  BatchSay(what + ": waiting up to " + Seconds(limit) + " for it to be ready");
  for (const int64_t since = MonotonicMs(); MonotonicMs() - since < int64_t{limit} * 1000;) {
    console::Delay(kRetryEveryMs);
    if (InterruptPending()) return false;
    if (PrinterReady()) return true;
  }
  BatchSay(what + ": given up after " + Seconds(limit));
  return false;
}
