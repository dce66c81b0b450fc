#include <cstdio>
#include <string>
#include <vector>

#include "platform/args.h"
#include "platform/terminal_backend.h"
#include "run/run_sequence.h"
#include "run/usage.h"

int main(int argc, char** argv) {
  std::string text;
  if (InfoRequested(argc, argv, &text)) {
    std::printf("%s\n", text.c_str());
    return 0;
  }
  std::string why;
  if (!TerminalUsable(&why) || !InstallTerminal(&why)) {
    std::fprintf(stderr, "quirette: %s\n", why.c_str());
    return 2;
  }
  SetArgs(std::vector<std::string>(argv + 1, argv + argc));
  return RunProgram();
}
