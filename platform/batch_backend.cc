#include "platform/batch_backend.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>

#include "platform/clock.h"
#include "platform/keys.h"
#include "platform/signals.h"

namespace {

constexpr int kSliceMs = 50;  // a wait looks for Ctrl-C this often

// Sleeps up to ms, in slices; false when Ctrl-C came (it is not taken).
bool SleepUnlessInterrupted(int ms) {
  const int64_t end = MonotonicMs() + ms;
  for (int64_t now = MonotonicMs(); now < end; now = MonotonicMs()) {
    if (InterruptPending()) return false;
    ::poll(nullptr, 0, static_cast<int>(std::min<int64_t>(kSliceMs, end - now)));
  }
  return true;
}

}  // namespace

void BatchBackend::FetchKeys(std::deque<uint8_t>& queue, int timeout_ms) {
  if (poll_hook_) poll_hook_();
  // A wait with a time limit is a pause between looks at the printer; one
  // without a limit waits for a person, and there is none.
  if (timeout_ms > 0) SleepUnlessInterrupted(timeout_ms);
  if (TakeInterrupt()) queue.push_back(KeyEsc);
}

void BatchBackend::Delay(int ms) { SleepUnlessInterrupted(ms); }

bool StandardErrorIsTerminal() { return ::isatty(STDERR_FILENO) == 1; }
