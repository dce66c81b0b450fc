// The date and time text printed in date stamps and on the title page.
#pragma once

#include <string>

// "March 5, 2024": the month's name, the day and the year in full.
std::string DateText();
// "0905": hours and minutes, two digits each.
std::string TimeText();
// DateText, five blanks, TimeText; the date is read first.
std::string DateTimeText();
