/*
 * Checks the stamp texts against fixed clock times, first joined by DateTimeText, then date and
 * time apart. Each test sets its own time and passes null when done.
 */
#include "ui/date_text.h"

#include <gtest/gtest.h>

#include "platform/clock.h"
#include "tests/program_test.h"

namespace {

class DateTextTest : public ProgramTest {};

TEST_F(DateTextTest, MonthInWordsDayWithoutZeroTimeInFourDigits) {
  struct Case {
    LocalTime time;
    const char* text;
  };
  // The first case has 59 seconds yet expects 0905: seconds are neither shown nor rounded.
  const Case cases[] = {
      {{2024, 3, 5, 9, 5, 59}, "March 5, 2024     0905"},
      {{1999, 1, 31, 0, 0, 0}, "January 31, 1999     0000"},
      {{2031, 12, 1, 23, 59, 0}, "December 1, 2031     2359"},
      {{2025, 9, 30, 12, 0, 0}, "September 30, 2025     1200"},  // the longest: 27
  };
  for (const Case& c : cases) {
    SetFixedTimeForTest(&c.time);
    EXPECT_EQ(DateTimeText(), c.text);
  }
  SetFixedTimeForTest(nullptr);
}

TEST_F(DateTextTest, DateAndTimeApart) {
  LocalTime t{2024, 7, 4, 14, 7, 0};
  SetFixedTimeForTest(&t);
  EXPECT_EQ(DateText(), "July 4, 2024");
  EXPECT_EQ(TimeText(), "1407");
  SetFixedTimeForTest(nullptr);
}

}  // namespace
