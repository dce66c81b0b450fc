#include <cstdio>
#include <string>
#include <vector>

#include "cups/cups_sink.h"
#include "platform/args.h"
#include "platform/terminal_backend.h"
#include "render/pdf_sink.h"
#include "run/run_sequence.h"
#include "run/usage.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  EarlyAnswer answer;
  if (AnswerBeforeScreen(args, &answer)) {
    std::fputs(answer.out.c_str(), stdout);
    std::fputs(answer.err.c_str(), stderr);
    return answer.exitCode;
  }
  std::string why;
  if (!TerminalUsable(&why) || !InstallTerminal(&why)) {
    std::fprintf(stderr, "quirette: %s\n", why.c_str());
    return 2;
  }
  render::RegisterPdfSink();
  // Asked first: "cups:report.pdf" names a CUPS destination, not a file.
  cups::RegisterSink();
  SetArgs(std::move(args));
  return RunProgram();
}
