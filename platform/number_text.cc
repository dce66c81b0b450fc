/*
 * Rounds to whole tenths and prints those as integers, leaving only huge values to snprintf.
 */
#include "platform/number_text.h"

#include <cmath>
#include <cstdio>

std::string FormatOneDecimal(double x) {
  if (!std::isfinite(x)) return "0.0";
  if (std::fabs(x) >= 1e15) {  // beyond the tenths a long long holds
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.1f", x);
    return buf;
  }
  long long tenths = std::llround(x * 10);
  long long whole = tenths / 10;
  int digit = static_cast<int>(tenths % 10);
  // Taken from tenths because whole can lose it: -0.5 gives tenths -5 but whole 0.
  std::string sign = tenths < 0 ? "-" : "";
  if (whole < 0) whole = -whole;
  if (digit < 0) digit = -digit;
  return sign + std::to_string(whole) + "." + std::to_string(digit);
}
