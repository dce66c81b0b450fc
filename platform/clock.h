// The date and time of day from the system clock, and the one millisecond
// clock for timeouts and pacing.
#pragma once

#include <cstdint>

struct LocalTime {
  int year = 0, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};

LocalTime Now();
// For tests: a fixed time for every later Now(); nullptr goes back to the clock.
void SetFixedTimeForTest(const LocalTime* time);

// Milliseconds from a fixed point in the past; never goes back.
int64_t MonotonicMs();
// Sleeps ms milliseconds; a signal cuts it short (the caller looks at it).
void SleepMs(int ms);
