/*
 * Turns the arguments into an early answer, a batch run or a run on the terminal. The run choices
 * are read only after AnswerBeforeScreen has had the arguments. The output choice, the sink maker
 * and the arguments are all in place before RunBatch or RunProgram starts.
 */
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "cups/cups_sink.h"
#include "platform/args.h"
#include "platform/terminal_backend.h"
#include "run/batch_run.h"
#include "run/options.h"
#include "run/print_sequence.h"
#include "run/run_sequence.h"
#include "run/usage.h"
#include "sink/printer.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  EarlyAnswer answer;
  if (AnswerBeforeScreen(args, &answer)) {
    std::fputs(answer.out.c_str(), stdout);
    std::fputs(answer.err.c_str(), stderr);
    return answer.exitCode;
  }
  // --output is the choice QUIRETTE_LPT1 makes, and wins over it.
  if (!Choices().output.empty()) ::setenv("QUIRETTE_LPT1", Choices().output.c_str(), 1);
  const bool batch = Choices().batch;
  std::string why;
  // With --batch neither terminal call is made, so a batch job can run where there is no terminal.
  if (!batch && (!TerminalUsable(&why) || !InstallTerminal(&why))) {
    std::fprintf(stderr, "quirette: %s\n", why.c_str());
    std::fputs("quirette: --batch prints the job without the screen (quirette --help)\n", stderr);
    return 2;
  }
  printer::SetSinkMaker([](std::string_view target) {
    // The title may be typed at the title question, after the first job.
    return cups::MakeSink(target, [] { return RunTitle(); });
  });
  SetArgs(std::move(args));
  return batch ? RunBatch() : RunProgram();
}
