// What the command line settles before the screen is touched: the Unix
// options (-h, --help, --version, --printers) and options the program does not know.
#pragma once

#include <string>
#include <vector>

// How the program ends without opening the screen.
struct EarlyAnswer {
  int exitCode = 0;
  std::string out;  // for standard output, each line ending in "\n"
  std::string err;  // for standard error, likewise
};

// True when the arguments (without the program's name) end the program
// before the screen: a Unix option of the table anywhere on the line, or an
// argument after the first that looks like a Unix option, which is refused
// with the usage and exit code 2. The answer then says what to print.
bool AnswerBeforeScreen(const std::vector<std::string>& args, EarlyAnswer* answer);
