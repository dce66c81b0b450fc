// The whole fault path on real devices: the printer sink meets a failing
// write, the box asks the user, and the answer retries or ends the run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "critical/critical_error.h"
#include "platform/console.h"
#include "platform/critical_hook.h"
#include "platform/exit.h"
#include "platform/headless_backend.h"
#include "platform/printer.h"
#include "tests/program_test.h"

namespace {

class PrinterFaultTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    SetExitMessageSink([](const std::string&) {});
    console::SetBackend(&keys);
    InstallCriticalErrorHandler();
  }
  void OpenOn(const char* target) {
    setenv("QUIRETTE_LPT1", target, 1);
    int error = 0;
    std::string place;
    ASSERT_TRUE(printer::Open(&error, &place)) << place;
  }
  // Each time the box waits for its key (the alarm is over), its first message line.
  void RecordBoxes() {
    console::SetBeforeWaitHook([this] {
      const bool alarmOver = !keys.tones.empty() && keys.tones.back().hz == 0;
      if (alarmOver && keys.tones.size() != tonesSeen) {
        tonesSeen = keys.tones.size();
        std::string line = console::screen().Text(19, 11, 44);
        line = line.substr(line.find_first_not_of(' '));
        line = line.substr(0, line.find_last_not_of(' ') + 1);
        boxes.push_back(line);
      }
    });
  }

  HeadlessBackend keys;
  std::vector<std::string> boxes;
  std::size_t tonesSeen = 0;
};

TEST_F(PrinterFaultTest, OutOfPaperRetriesOnSpaceAndAbortsWith159) {
  OpenOn("/dev/full");
  RecordBoxes();
  console::screen().WriteAt(1, 1, "job screen", 0x07);
  const Screen::CellBytes before = console::screen().SaveCells();
  keys.Press(' ');
  keys.Press('A');
  printer::Write(
      "\x1b"
      "E"
      "\x1b"
      "&l1O");
  try {
    printer::Drain();
    FAIL() << "the write to a full device succeeded";
  } catch (const ProgramExit& e) {
    EXPECT_EQ(e.code, 159);
  }
  EXPECT_EQ(boxes, (std::vector<std::string>{"Printer (LPT1) is out of paper.",
                                             "Printer (LPT1) is out of paper."}));
  EXPECT_FALSE(keys.KeysLeft());
  EXPECT_EQ(
      LastExitMessage(),
      "Runtime error 159 at writing to the printer LPT1 (/dev/full: No space left on device).");
  EXPECT_TRUE(console::screen().SaveCells() == before);
  // The run ends: the handler chain ran and took the prompt away.
  EXPECT_EQ(GetCriticalErrorHandler(), nullptr);
}

TEST_F(PrinterFaultTest, AbortedPrinterSendsNothingMoreAtTheEnd) {
  OpenOn("/dev/full");
  keys.Press('q');
  printer::Write("page");
  EXPECT_THROW(printer::EndJob(), ProgramExit);
  // The end of the program closes the sink: no second box, no second report.
  printer::Write("more");
  printer::Close();
  EXPECT_EQ(LastExitMessage().rfind("Runtime error 159 at ", 0), 0u);
}

TEST_F(PrinterFaultTest, DeadSpoolerShowsWriteFaultOnTheDevice) {
  OpenOn("|cat > /dev/null; exit 1");
  RecordBoxes();
  keys.Press('A');
  printer::Write("job");
  EXPECT_THROW(printer::EndJob(), ProgramExit);
  EXPECT_EQ(boxes, (std::vector<std::string>{"Check the printer. (LPT1)"}));
  EXPECT_EQ(LastExitMessage().rfind("Runtime error 160 at ", 0), 0u) << LastExitMessage();
}

}  // namespace
