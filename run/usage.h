// The --help and --version pages.
#pragma once

#include <string>

// True when "--help" or "--version" is the only argument; text is then the
// page to print (without a final line end) before the program ends with
// exit code 0.
bool InfoRequested(int argc, char** argv, std::string* text);
