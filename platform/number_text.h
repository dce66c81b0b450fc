// Numbers as the program writes them in texts.
#pragma once

#include <string>

// One decimal, halves rounded away from zero: "7.2", "-1.0", "91.0". A value
// that is not a finite number gives "0.0", so a reader never meets one.
std::string FormatOneDecimal(double x);
