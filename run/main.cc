#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "cups/printer_list.h"
#include "platform/args.h"
#include "platform/terminal_backend.h"
#include "run/run_sequence.h"
#include "run/usage.h"

int main(int argc, char** argv) {
  std::string text;
  if (argc == 2 && std::string_view(argv[1]) == "--printers") {
    int code = cups::ListPrinters(&text);
    std::fputs(text.c_str(), code == 0 ? stdout : stderr);
    return code;
  }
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
