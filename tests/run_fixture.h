// Whole runs of the program in a temporary directory: a headless console
// with a key script, the printer captured into a string, a fixed clock, and
// exits observed instead of ending the test.
#pragma once

#include <string>
#include <vector>

#include "critical/critical_error.h"
#include "platform/args.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/critical_hook.h"
#include "platform/exit.h"
#include "platform/headless_backend.h"
#include "run/run_sequence.h"
#include "settings/settings.h"
#include "sink/printer.h"
#include "tests/capture_sink.h"
#include "tests/program_test.h"
#include "ui/screen_stack.h"

template <class Backend = HeadlessBackend>
class RunTestWith : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    SetExitMessageSink([](const std::string&) {});
    console::SetBackend(&keys);
    CapturePrinter(&out);
    LocalTime t{2026, 3, 5, 9, 5, 0};
    SetFixedTimeForTest(&t);
  }

  // Runs the program on the arguments; its exit code.
  int Run(std::vector<std::string> args) {
    SetArgs(std::move(args));
    return RunProgram();
  }

  std::string Screen(int row) { return console::screen().RowText(row); }

  Backend keys;
  std::string out;
};

using RunTest = RunTestWith<>;
