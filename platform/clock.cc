#include "platform/clock.h"

#include <time.h>

#include <optional>

namespace {
std::optional<LocalTime>& Fixed() {
  static std::optional<LocalTime> fixed;
  return fixed;
}
}  // namespace

LocalTime Now() {
  if (Fixed()) return *Fixed();
  time_t t = time(nullptr);
  tm parts{};
  localtime_r(&t, &parts);
  return LocalTime{parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday,
                   parts.tm_hour,        parts.tm_min,     parts.tm_sec};
}

void SetFixedTimeForTest(const LocalTime* time) {
  if (time)
    Fixed() = *time;
  else
    Fixed().reset();
}
