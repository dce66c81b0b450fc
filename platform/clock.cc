/*
 * Gives the local time, or the fixed one while a test has set it; the millisecond clock and
 * sleeping ignore that setting.
 */
#include "platform/clock.h"

#include <time.h>

#include <optional>

#include "platform/program_state.h"

namespace {
struct ClockState {
  std::optional<LocalTime> fixed;  // the time a test set, in place of the system's
};
std::optional<LocalTime>& Fixed() { return ModuleState<ClockState>().fixed; }
}  // namespace

LocalTime Now() {
  if (Fixed()) return *Fixed();
  time_t t = time(nullptr);
  tm parts{};
  localtime_r(&t, &parts);
  // The C library counts years from 1900 and months from 0: 124 and 0 become 2024 and 1.
  return LocalTime{parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday,
                   parts.tm_hour,        parts.tm_min,     parts.tm_sec};
}

void SetFixedTimeForTest(const LocalTime* time) {
  if (time)
    Fixed() = *time;
  else
    Fixed().reset();
}

int64_t MonotonicMs() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

void SleepMs(int ms) {
  // Split because nanoseconds must stay below a second: 1500 gives 1 and 500000000.
  timespec ts{ms / 1000, (ms % 1000) * 1000000L};
  nanosleep(&ts, nullptr);
}
