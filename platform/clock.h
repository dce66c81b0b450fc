// The date and time of day from the system clock.
#pragma once

struct LocalTime {
  int year = 0, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};

LocalTime Now();
// For tests: a fixed time for every later Now(); nullptr goes back to the clock.
void SetFixedTimeForTest(const LocalTime* time);
