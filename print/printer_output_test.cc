#include "print/printer_output.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "platform/keys.h"
#include "sink/printer.h"
#include "tests/capture_sink.h"
#include "tests/print_fixture.h"

namespace {

class PrinterOutputTest : public PrintTest {
 protected:
  void TearDown() override {
    printer::Reset();
    unsetenv("QUIRETTE_LPT1");
    PrintTest::TearDown();
  }
  void OpenOn(const std::string& target) {
    printer::Reset();
    setenv("QUIRETTE_LPT1", target.c_str(), 1);
    int error = 0;
    std::string place;
    ASSERT_TRUE(printer::Open(&error, &place)) << place;
  }
};

// A print command that keeps its job (here: one that never ends) is waited
// for with a line that says so, and Esc ends the wait and the command.
TEST_F(PrinterOutputTest, EscEndsTheWaitForAPrintCommandAndTheCommand) {
  const std::string ended = "/tmp/quirette-wait-" + std::to_string(::getpid());
  std::filesystem::remove(ended);
  OpenOn("|cat > /dev/null; sleep 10; touch " + ended);
  printer::BeginJob(JobFor(job, printer::Pass::kFront));
  SendGroup("front pass");
  console::ClrScr();
  keys.PressAfterPolls(15, KeyEsc);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(HandOverJob(), Stop::kEsc);
  EXPECT_EQ(console::screen().RowText(1).substr(0, 48), "Waiting for the print command to finish the job.");
  EXPECT_TRUE(printer::AbandonJob());
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  ::usleep(200 * 1000);
  EXPECT_FALSE(std::filesystem::exists(ended));  // the command was ended, not left to finish
}

TEST_F(PrinterOutputTest, AJobForAPassCarriesTheRunsTextAndTitle) {
  CaptureSink* sink = CapturePrinter(&out);
  job.options.FileToPrint = "REPORT.TXT";
  job.options.Title = "Annual report";
  printer::BeginJob(JobFor(job, printer::Pass::kBack));
  SendGroup("back");
  printer::EndJob();
  SendGroup("\x1b" "E");  // after the pass: a job of its own, of no pass
  printer::EndJob();
  printer::BeginJob(JobFor(job, printer::Pass::kSoftFonts));
  SendGroup("font");
  printer::EndJob();
  EXPECT_EQ(sink->events, (std::vector<std::string>{"begin back", "end", "begin other", "end",
                                                    "begin soft fonts", "end"}));
  EXPECT_EQ(sink->jobs[0].textFile, "REPORT.TXT");
  EXPECT_EQ(sink->jobs[0].title, "Annual report");
  EXPECT_EQ(sink->jobs[2].textFile, "");
  EXPECT_EQ(out, "back\x1b" "Efont");
}

// A printer that takes nothing more, at the end of a run: the end steps have
// cleared the screen, so the wait says so there, and Esc ends it.
TEST_F(PrinterOutputTest, AWaitForAPrinterThatTakesNothingAtTheEndSaysSo) {
  class TakesNothing : public printer::Sink {
   public:
    bool Open(printer::Fault*) override { return true; }
    long Write(const char*, std::size_t, printer::Fault*) override { return 0; }
  };
  printer::Reset();
  printer::Install(std::make_unique<TakesNothing>());
  SendGroup("\033E");
  console::ClrScr();
  keys.PressAfterPolls(40, KeyEsc);
  FinishPrinting();
  EXPECT_FALSE(keys.KeysLeft());  // the Esc that ended the wait
  const std::string told = "Waiting for the printer to take the end of the output.  \"Esc\" stops it.";
  EXPECT_EQ(console::screen().RowText(1).substr(0, told.size()), told);
}

}  // namespace
