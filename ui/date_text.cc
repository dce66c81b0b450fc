/*
 * Builds the stamp texts from the clock, which each of DateText and TimeText reads for itself.
 * DateTimeText joins the two.
 */
#include "ui/date_text.h"

#include <array>

#include "platform/clock.h"

namespace {

constexpr std::array<const char*, 12> kMonthNames = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};

// 5 gives "05"; 12 stays "12".
std::string TwoDigits(int n) { return (n >= 0 && n < 10 ? "0" : "") + std::to_string(n); }

}  // namespace

std::string DateText() {
  LocalTime now = Now();
  // The clock gives months 1 to 12; anything else would index past the table.
  const char* month = now.month >= 1 && now.month <= 12 ? kMonthNames[now.month - 1] : "";
  return std::string(month) + " " + std::to_string(now.day) + ", " + std::to_string(now.year);
}

std::string TimeText() {
  LocalTime now = Now();
  return TwoDigits(now.hour) + TwoDigits(now.minute);
}

std::string DateTimeText() {
  // Held in a variable because the operands of + have no fixed order of evaluation.
  std::string date = DateText();
  return date + "     " + TimeText();
}
