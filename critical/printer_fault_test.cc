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
#include "sink/printer.h"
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

// The box keeps its lines and says, above "Hit 'A' ...", what the system
// said, cut to the box; the report at the end keeps the whole text.
TEST_F(PrinterFaultTest, TheBoxSaysWhyInTheSystemsWords) {
  struct Case {
    const char* target;
    std::vector<std::string> lines;  // rows 11 and on, up to the empty line before "Hit"
    const char* report;
  };
  const Case cases[] = {
      {"/dev/quirette-no-such-printer",
       {"Printer is not ready.  Check device LPT1", "No such device"},
       "Runtime error 152 at opening the printer /dev/quirette-no-such-printer (No such device)."},
      {"/dev/full",
       {"Printer (LPT1) is out of paper.", "No space left on device"},
       "Runtime error 159 at writing to the printer LPT1 (/dev/full: No space left on device)."},
      {"|cat >/dev/null; echo 'lp: Error - The printer or class does not exist.' >&2; exit 1",
       {"Check the printer. (LPT1)", "", "Problem is Write fault",
        "lp: Error - The printer or class does not..."},
       "Runtime error 160 at printing the job of the printer command \"cat >/dev/null; echo 'lp: "
       "Error - The printer or class does not exist.' >&2; exit 1\" (exit status 1: lp: Error - "
       "The printer or class does not exist.)."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    printer::Reset();
    ResetExitState();
    InstallCriticalErrorHandler();
    std::vector<std::string> shown;
    auto record = [&] {
      if (!shown.empty() || keys.tones.empty() || keys.tones.back().hz != 0) return;
      for (int row = 11; row < 11 + 6; ++row) {
        std::string line = console::screen().Text(19, row, 44);
        const std::size_t first = line.find_first_not_of(' ');
        line = first == std::string::npos ? "" : line.substr(first, line.find_last_not_of(' ') - first + 1);
        if (line.rfind("Hit 'A'", 0) == 0) break;
        shown.push_back(line);
      }
    };
    console::SetBeforeWaitHook(record);
    keys.Press('A');
    setenv("QUIRETTE_LPT1", c.target, 1);
    int error = 0;
    std::string place;
    try {
      if (!printer::Open(&error, &place)) RunTimeError(error, place);
      console::SetBeforeWaitHook(record);  // in place of the printer's own
      printer::Write("job");
      printer::EndJob();
      ADD_FAILURE() << "no fault";
    } catch (const ProgramExit&) {
    }
    ASSERT_FALSE(shown.empty());
    shown.pop_back();  // the empty line before "Hit 'A' ..."
    EXPECT_EQ(shown, c.lines);
    EXPECT_EQ(LastExitMessage(), c.report);
    keys.tones.clear();
  }
}

}  // namespace
