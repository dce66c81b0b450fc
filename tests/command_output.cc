/*
 * Collects a shell command's standard output through a pipe until fread returns 0; the exit status
 * is dropped.
 */
#include "tests/command_output.h"

#include <cstdio>

std::string CommandOutput(const std::string& command) {
  std::string out;
  if (std::FILE* p = popen(command.c_str(), "r")) {
    char block[65536];
    size_t n;
    while ((n = std::fread(block, 1, sizeof block, p)) > 0) out.append(block, n);
    pclose(p);
  }
  return out;
}
