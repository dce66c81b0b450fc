/*
 * Runs whole batch jobs in the test's process and checks the exit code, the captured printer
 * output and the standard error text. SetUp captures the printer and writes the text to print; Run
 * then sets the arguments and collects what the job reports.
 */
#include "run/batch_run.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/args.h"
#include "platform/exit.h"
#include "platform/tty_prompt.h"
#include "run/options.h"
#include "tests/capture_sink.h"
#include "tests/program_test.h"

namespace {

// A batch run in the test's process, its printer captured. A process with a
// terminal would be asked on it, so these run only without one (as CI does).
class BatchRunTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    // The skip returns from SetUp at once and the test body is not run, so sink is not used while
    // still null.
    if (HaveTty()) GTEST_SKIP() << "the tests have a terminal to ask on";
    SetExitMessageSink([this](const std::string& m) { exitMessage = m; });
    sink = CapturePrinter(&out);
    std::string text;
    for (int line = 1; line <= 300; ++line) text += "line " + std::to_string(line) + "\n";
    WriteFile("story.txt", text);
  }

  int Run(std::vector<std::string> args) {
    // The choices outlast a run, so they are reset lest one run's options reach the next.
    Choices() = RunChoices{};
    Choices().batch = true;
    SetArgs(std::move(args));
    testing::internal::CaptureStderr();
    const int code = RunBatch();
    err = testing::internal::GetCapturedStderr();
    return code;
  }

  CaptureSink* sink = nullptr;
  std::string out, err, exitMessage;
};

TEST_F(BatchRunTest, ACoverOnlyWithATitleAndNoQuestion) {
  // With --duplex there is no stack to turn, which would need a terminal.
  EXPECT_EQ(Run({"story.txt", "--duplex"}), 0);
  EXPECT_NE(out.find("line 300"), std::string::npos);
  EXPECT_EQ(out.find("Prepared by QUIRETTE"), std::string::npos);
  EXPECT_NE(err.find("quirette: story.txt: 2 sheets\n"), std::string::npos) << err;
  EXPECT_NE(err.find("quirette: both sides: sheet 2 of 2, side 4 of 4\n"), std::string::npos)
      << err;

  // Emptied so that the next checks see the second run's output only.
  out.clear();
  sink = CapturePrinter(&out);
  EXPECT_EQ(Run({"story.txt", "--duplex", "-t", "The Cover"}), 0);
  EXPECT_NE(out.find("The Cover"), std::string::npos);
  EXPECT_NE(out.find("Prepared by QUIRETTE"), std::string::npos);
}

TEST_F(BatchRunTest, APrinterThatStaysNotReadyIsGivenUpAfterTheWait) {
  sink->Info().status = 0x10;  // busy, off line
  // The wait looks at the printer about once a second, so a limit of 1 ends it quickly. The code
  // is 150 plus 2 for a printer not ready.
  EXPECT_EQ(Run({"--wait=1", "story.txt", "--duplex"}), 152);
  EXPECT_EQ(out, "");
  EXPECT_NE(err.find("quirette: Printer is not ready.  Check device LPT1: waiting up to 1 second "
                     "for it to be ready\n"),
            std::string::npos)
      << err;
  EXPECT_NE(err.find("given up after 1 second\n"), std::string::npos) << err;
}

}  // namespace
