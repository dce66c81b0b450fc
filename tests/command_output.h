// What a shell command writes on its standard output, for tests that read
// files back through other programs (pdftotext, pdfinfo).
#pragma once

#include <string>

// The command's standard output; empty when it cannot be started.
std::string CommandOutput(const std::string& command);
