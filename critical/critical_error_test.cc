/*
 * Plays the user at the critical error box on a headless console and checks the answer, the
 * drawing and what is left behind. Keys are scripted before the fault is raised, since a wait that
 * finds none throws KeyScriptExhausted. The box restores the screen before it returns, so its
 * contents are read from a hook that runs while it waits for a key. Some tests call
 * ShowCriticalError directly; others use RaiseCriticalError, which also runs the installed
 * handler, its chain of procedures and the previous handler. The chain's state is shared through
 * CriticalError().
 */
#include "critical/critical_error.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/critical_hook.h"
#include "platform/exit.h"
#include "platform/headless_backend.h"
#include "platform/program_state.h"
#include "tests/program_test.h"

namespace {

// The reason becomes a line of its own under the message, while a problem that is not empty
// replaces the text the code would pick from CriticalErrorTexts.
Fault MakeFault(int code, std::string device, std::string reason = "", std::string problem = "") {
  Fault fault = DeviceFault(code, std::move(device));
  fault.reason = std::move(reason);
  fault.problem = std::move(problem);
  return fault;
}

class CriticalErrorTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    console::SetBackend(&keys);
    // Also arms the chain with ShowCriticalError, so a fault raised in a test body reaches the box
    // without further setup.
    InstallCriticalErrorHandler();
  }

  // The message lines between the box's sides, blanks trimmed.
  std::vector<std::string> BoxLines() {
    std::vector<std::string> lines;
    // The top border is on row 9, so row 10 is the first message line. The bottom border starts
    // with 0xC8 instead of the side 0xBA, which ends the loop.
    for (int row = 10; row <= 25; ++row) {
      std::string t = console::screen().Text(18, row, 46);
      if (t[0] != '\xBA') break;
      std::string inner = t.substr(1, 44);
      std::size_t a = inner.find_first_not_of(' ');
      // A blank row stays in the list as an empty string, so indexes match box rows: lines[0] is
      // the empty first line and lines[1] the first message. It needs its own case because substr
      // would throw on npos. For text at positions 7 to 37 the length is 37 - 7 + 1 = 31.
      lines.push_back(
          a == std::string::npos ? "" : inner.substr(a, inner.find_last_not_of(' ') - a + 1));
    }
    return lines;
  }

  // Shows the box, keeping it on screen by capturing it from inside the wait.
  std::vector<std::string> ShowAndCapture(int code, std::string_view device) {
    std::vector<std::string> lines;
    console::SetBeforeWaitHook([&] {
      // Reads the box only when its top left corner is on the screen, so a wait without the box
      // cannot overwrite what was captured.
      if (console::screen().At(18, 9).ch == 0xC9) lines = BoxLines();
    });
    keys.Press('A');
    bool retry = false;
    ShowCriticalError(retry, MakeFault(code, std::string(device)));
    // The hook holds a reference to the local lines and must be gone before this returns.
    console::SetBeforeWaitHook(nullptr);
    return lines;
  }

  HeadlessBackend keys;
};

TEST_F(CriticalErrorTest, OutOfPaperBoxLayout) {
  Screen::CellBytes box{};
  console::SetBeforeWaitHook([&] { box = console::screen().SaveCells(); });
  keys.Press(' ');
  bool retry = false;
  ShowCriticalError(retry, MakeFault(kCritOutOfPaper, "LPT1"));
  console::SetBeforeWaitHook(nullptr);
  EXPECT_TRUE(retry);

  // The saved cells are loaded into a screen of their own, as the console's screen already shows
  // its old contents again.
  Screen shown;
  shown.RestoreCells(box);
  const std::string bar(44, '\xCD');
  // Starts one column left of the box and ends one right of it (1 + 46 + 1 = 48), so a border that
  // is too wide shows up too.
  EXPECT_EQ(shown.Text(17, 9, 48), " \xC9" + bar + "\xBB ");
  EXPECT_EQ(shown.Text(18, 10, 46), "\xBA" + std::string(44, ' ') + "\xBA");
  // 31 characters: 7 blanks before, 6 after.
  EXPECT_EQ(shown.Text(18, 11, 46), "\xBA" + std::string(7, ' ') +
                                        "Printer (LPT1) is out of paper." + std::string(6, ' ') +
                                        "\xBA");
  // With no reason given, WriteReason adds no row, and the blank line before the key hints follows
  // the message directly.
  EXPECT_EQ(shown.Text(18, 12, 46), "\xBA" + std::string(44, ' ') + "\xBA");
  EXPECT_EQ(shown.Text(18, 13, 46), "\xBAHit 'A', ^C or CTRL BREAK to abort operation\xBA");
  // 30 characters: 7 on each side.
  EXPECT_EQ(shown.Text(18, 14, 46), "\xBA       or the SPACE BAR to try again.       \xBA");
  // The five lines on rows 10 to 14 have moved boxRow to 15, where the bottom border goes.
  EXPECT_EQ(shown.Text(18, 15, 46), "\xC8" + bar + "\xBC");
  EXPECT_EQ(shown.RowText(16), std::string(80, ' '));
  for (int col = 18; col <= 63; ++col) EXPECT_EQ(shown.At(col, 11).attr, 0x70) << col;
  EXPECT_EQ(shown.At(17, 11).attr, 0x07);  // the cleared screen around it
}

TEST_F(CriticalErrorTest, MessageForEachKindOfFault) {
  struct Case {
    int code;
    const char* device;
    std::vector<std::string> lines;
  };
  const std::string tail1 = "Hit 'A', ^C or CTRL BREAK to abort operation";
  const std::string tail2 = "or the SPACE BAR to try again.";
  // Code 13 lies past the end of the table, so nothing follows "Problem is". For the long
  // directory, "Error with the disk of " takes 23 of the 44 columns and leaves 21: three dots and
  // the last 18 characters, "/outgoing/booklets".
  const std::vector<Case> cases = {
      {0,
       "A:",
       {"", "You cannot write to the disk in drive A:", "because it has a write protect tab",
        "attached.  Remove the tab to continue.", "", tail1, tail2}},
      {2,
       "B:",
       {"", "Drive B: is not ready.", "Check the disk and close the door.", "", tail1, tail2}},
      {2, "LPT1", {"", "Printer is not ready.  Check device LPT1", "", tail1, tail2}},
      {12,
       "C:",
       {"", "Error with disk drive C:", "", "Problem is General failure", "", tail1, tail2}},
      {10,
       "LPT1",
       {"", "Check the printer. (LPT1)", "", "Problem is Write fault", "", tail1, tail2}},
      {4,
       "D:",
       {"", "Error with disk drive D:", "", "Problem is Data error (CRC)", "", tail1, tail2}},
      {13, "C:", {"", "Error with disk drive C:", "", "Problem is", "", tail1, tail2}},
      // A file under no drive: its directory, the end of a long one.
      {10,
       "/tmp",
       {"", "Error with the disk of /tmp", "", "Problem is Write fault", "", tail1, tail2}},
      {10,
       "/srv/print/outgoing/booklets",
       {"", "Error with the disk of .../outgoing/booklets", "", "Problem is Write fault", "", tail1,
        tail2}},
      {2,
       "/mnt/usb",
       {"", "The disk of /mnt/usb is not ready.", "Check the disk and close the door.", "", tail1,
        tail2}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ShowAndCapture(c.code, c.device), c.lines) << c.code << " " << c.device;
  }
}

TEST_F(CriticalErrorTest, APrinterNamesItsOwnProblem) {
  std::vector<std::string> lines;
  // The hook stays set for both faults below, and the second box replaces the lines of the first.
  console::SetBeforeWaitHook([&] {
    if (console::screen().At(18, 9).ch == 0xC9) lines = BoxLines();
  });
  keys.Press('A');
  EXPECT_FALSE(
      RaiseCriticalError(MakeFault(12, "office", "Jam in tray 2", "Paper jam in tray 2 of 3")));
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[1], "Check the printer. (office)");
  EXPECT_EQ(lines[3], "Problem is Paper jam in tray");  // cut at 18, blanks trimmed

  // Names and the system's words in UTF-8 are shown as characters.
  keys.Press('A');
  EXPECT_FALSE(
      RaiseCriticalError(MakeFault(12, "B\xC3\xBCro", "/tmp/\xC3\xA9t\xC3\xA9.pcl: full", "")));
  console::SetBeforeWaitHook(nullptr);
  // The reason comes after the blank line, the message, another blank and the problem, hence index
  // 4.
  ASSERT_GE(lines.size(), 5u);
  EXPECT_EQ(lines[1], "Check the printer. (B\x81ro)");
  EXPECT_EQ(lines[4], "/tmp/\x82t\x82.pcl: full");
}

// The reason line takes a reason that fits whole; a longer one is cut after
// its last whole word that fits, "..." marking the cut, and a single word
// too long for the line is cut where the line ends.
TEST_F(CriticalErrorTest, TheReasonLineIsCutAfterAWholeWord) {
  struct Case {
    std::string reason, line;
  };
  // A reason over 44 characters keeps at most 41, to leave room for the dots. In the second case
  // the cut falls inside "answer", so the text goes back to the blank before it. In the fourth,
  // "not" ends exactly at 41 with a blank next, so the word stays.
  const Case cases[] = {
      {std::string(44, 'x'), std::string(44, 'x')},
      {"the CUPS server 127.0.0.1:631 does not answer", "the CUPS server 127.0.0.1:631 does not..."},
      {"the CUPS server 192.168.100.200:63100 does not answer",
       "the CUPS server 192.168.100.200:63100..."},
      {"lp: Error - The printer or class does not exist.",
       "lp: Error - The printer or class does not..."},
      {std::string(50, 'y'), std::string(41, 'y') + "..."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    std::vector<std::string> lines;
    console::SetBeforeWaitHook([&] {
      if (console::screen().At(18, 9).ch == 0xC9) lines = BoxLines();
    });
    keys.Press('A');
    EXPECT_FALSE(RaiseCriticalError(MakeFault(kCritNotReady, "raw", c.reason)));
    console::SetBeforeWaitHook(nullptr);
    ASSERT_GE(lines.size(), 3u);
    // A device that is not ready and is neither a drive nor a directory has a one-line message, so
    // the reason is already at index 2.
    EXPECT_EQ(lines[2], c.line);
  }
}

// Only an odd length gets the extra blank in front; 22 characters leave 44 - 22 = 22 blanks, 11 on
// each side.
TEST_F(CriticalErrorTest, EvenLengthLineIsCentredEvenly) {
  Screen::CellBytes box{};
  console::SetBeforeWaitHook([&] { box = console::screen().SaveCells(); });
  keys.Press('A');
  bool retry = false;
  ShowCriticalError(retry, MakeFault(kCritNotReady, "B:"));  // "Drive B: is not ready." is 22 long
  console::SetBeforeWaitHook(nullptr);
  Screen shown;
  shown.RestoreCells(box);
  EXPECT_EQ(shown.Text(18, 11, 46), "\xBA" + std::string(11, ' ') + "Drive B: is not ready." +
                                        std::string(11, ' ') + "\xBA");
}

TEST_F(CriticalErrorTest, KeysThatAbortAndKeysThatRetry) {
  struct Case {
    std::vector<uint8_t> press;
    bool retry;
  };
  const std::vector<Case> cases = {
      {{'A'}, false}, {{'a'}, false}, {{'Q'}, false}, {{'q'}, false}, {{27}, false},
      {{3}, false},   {{' '}, true},  {{13}, true},   {{'x'}, true},  {{0, 59}, true},
  };
  for (const Case& c : cases) {
    // Two bytes mark an extended key; the leading 0 only selects this branch, and PressExtended is
    // given the second byte.
    if (c.press.size() == 2) {
      keys.PressExtended(c.press[1]);
    } else {
      keys.Press(c.press[0]);
    }
    // Has to be false for each case, because ShowCriticalError returns at once, without a box,
    // when retry is already set.
    bool retry = false;
    ShowCriticalError(retry, MakeFault(kCritOutOfPaper, "LPT1"));
    EXPECT_EQ(retry, c.retry) << int(c.press.back());
    EXPECT_FALSE(console::KeyPressed()) << "the rest of an extended key is left waiting";
  }
}

// The box flushes the keyboard after the alarm and before it reads. Without that flush the waiting
// 'A' would abort and retry would stay false.
TEST_F(CriticalErrorTest, KeysTypedBeforeTheBoxAreDropped) {
  keys.PressAfterPolls(0, 'A');  // already waiting when the box appears
  keys.Press(' ');
  bool retry = false;
  ShowCriticalError(retry, MakeFault(kCritNotReady, "LPT1"));
  EXPECT_TRUE(retry);
}

TEST_F(CriticalErrorTest, AlarmIsThreeFallingTonePairs) {
  keys.Press(' ');
  bool retry = false;
  ShowCriticalError(retry, MakeFault(kCritNotReady, "LPT1"));
  std::vector<std::pair<int, int>> tones;
  for (const auto& t : keys.tones) tones.emplace_back(t.hz, t.ms);
  // The closing pair of zeros is the NoSound call that silences the speaker after the third round.
  const std::vector<std::pair<int, int>> want = {{800, 100}, {600, 100}, {800, 100}, {600, 100},
                                                 {800, 100}, {600, 100}, {0, 0}};
  EXPECT_EQ(tones, want);
}

TEST_F(CriticalErrorTest, ScreenComesBackExactlyIncludingOutsideTheWindow) {
  Screen& s = console::screen();
  // Gives every cell a character from 33 to 122 that differs from its neighbours beside, above and
  // below, so cells put back in the wrong place would be noticed. Row 1, column 1 gets 33 + 81 %
  // 90 = 114.
  for (int row = 1; row <= 25; ++row)
    for (int col = 1; col <= 80; ++col)
      s.Set(col, row,
            Cell{static_cast<uint8_t>('!' + (row * 80 + col) % 90),
                 static_cast<uint8_t>((row + col) & 0x7F)});
  // Comes before GotoXY because setting a window homes the cursor.
  console::Window(10, 5, 60, 20);
  console::GotoXY(7, 3);
  console::TextColor(14);
  console::TextBackground(1);
  console::SetCursorShape(0x2000);
  console::SetBreakCheck(true);
  const Screen::CellBytes before = s.SaveCells();
  const uint8_t attr = s.TextAttr();

  // Starts as true so that the check below also fails if the hook never runs.
  bool breakDuringBox = true;
  console::SetBeforeWaitHook([&] { breakDuringBox = console::BreakCheck(); });
  keys.Press(' ');
  bool retry = false;
  ShowCriticalError(retry, MakeFault(kCritWriteProtect, "A:"));
  console::SetBeforeWaitHook(nullptr);

  EXPECT_FALSE(breakDuringBox);
  EXPECT_TRUE(s.SaveCells() == before);
  EXPECT_EQ(s.WindowLeft(), 10);
  EXPECT_EQ(s.WindowTop(), 5);
  EXPECT_EQ(s.WindowRight(), 60);
  EXPECT_EQ(s.WindowBottom(), 20);
  EXPECT_EQ(console::WhereX(), 7);
  EXPECT_EQ(console::WhereY(), 3);
  EXPECT_EQ(s.TextAttr(), attr);
  EXPECT_EQ(console::CursorShape(), 0x2000);
  EXPECT_TRUE(console::BreakCheck());
}

// With no key scripted the read throws out of ShowCriticalError, and only the destructor of
// SavedConsole can put the screen back.
TEST_F(CriticalErrorTest, ScreenComesBackWhenTheWaitIsCutShort) {
  console::screen().WriteAt(1, 10, "kept", 0x07);
  const Screen::CellBytes before = console::screen().SaveCells();
  bool retry = false;
  EXPECT_THROW(ShowCriticalError(retry, MakeFault(kCritOutOfPaper, "LPT1")), KeyScriptExhausted);
  EXPECT_TRUE(console::screen().SaveCells() == before);
  // The chain is still armed for the next fault.
  keys.Press(' ');
  EXPECT_TRUE(RaiseCriticalError(MakeFault(kCritOutOfPaper, "LPT1")));
}

// Handlers are plain function pointers and cannot capture a local, so the call is noted in a
// variable outside the test.
bool previousCalled = false;
bool PreviousHandler(const Fault&) {
  previousCalled = true;
  return false;
}

TEST_F(CriticalErrorTest, AbortGoesToThePreviousHandlerAndRemovalPutsItBack) {
  // The fixture has already installed the handler, and a second install keeps the previous handler
  // it has. Removing it first lets the new install pick up PreviousHandler.
  RestoreCriticalErrorHandler();
  ResetExitState();
  SetCriticalErrorHandler(PreviousHandler);
  InstallCriticalErrorHandler();
  EXPECT_EQ(GetCriticalErrorHandler(), &CriticalErrorHandler);

  previousCalled = false;
  keys.Press(' ');
  EXPECT_TRUE(RaiseCriticalError(MakeFault(kCritNotReady, "LPT1")));
  EXPECT_FALSE(previousCalled);

  keys.Press('a');
  EXPECT_FALSE(RaiseCriticalError(MakeFault(kCritNotReady, "LPT1")));
  EXPECT_TRUE(previousCalled);

  EXPECT_THROW(Halt(0), ProgramExit);  // the end-of-program handlers run
  EXPECT_EQ(GetCriticalErrorHandler(), &PreviousHandler);
}

// The handler clears criticalErrorProc before it runs a procedure, so a fault raised from inside
// the box finds no procedure and is refused. The inner call puts back the nullptr it found; the
// outer one then restores ShowCriticalError.
TEST_F(CriticalErrorTest, FaultWhileTheBoxIsUpIsNotAnswered) {
  bool nestedRetry = true;
  bool raised = false;
  console::SetBeforeWaitHook([&] {
    // Limits the hook to one nested fault, however often it runs.
    if (raised) return;
    raised = true;
    nestedRetry = RaiseCriticalError(MakeFault(kCritOutOfPaper, "LPT1"));
  });
  keys.Press(' ');
  EXPECT_TRUE(RaiseCriticalError(MakeFault(kCritNotReady, "LPT1")));
  console::SetBeforeWaitHook(nullptr);
  EXPECT_TRUE(raised);
  EXPECT_FALSE(nestedRetry);
  EXPECT_EQ(CriticalError().criticalErrorProc, &ShowCriticalError);
}

int firstRuns = 0;
// Setting criticalErrorProc from inside a procedure keeps the handler's loop going for another
// turn with the same retry value.
void AnswerRetryAndHandOn(bool& retry, const Fault&) {
  ++firstRuns;
  retry = true;
  CriticalError().criticalErrorProc = ShowCriticalError;  // runs next, and sees the answer
}

TEST_F(CriticalErrorTest, ChainRunsEachInstalledProcedureInTurn) {
  firstRuns = 0;
  CriticalError().criticalErrorProc = AnswerRetryAndHandOn;
  // No key scripted: the box must not show once retry is answered.
  EXPECT_TRUE(RaiseCriticalError(MakeFault(kCritNotReady, "LPT1")));
  EXPECT_EQ(firstRuns, 1);
  // The handler restores the procedure it found on entry, not the last one that ran.
  EXPECT_EQ(CriticalError().criticalErrorProc, &AnswerRetryAndHandOn);
  CriticalError().criticalErrorProc = ShowCriticalError;
}

// After a retry on a condition the printer clears itself, the condition
// still standing is retried without the box while the printer has time to
// clear it; another condition, or the same one reported afresh (a look found
// the printer well between), brings the box back.
TEST_F(CriticalErrorTest, AStandingConditionGetsTimeToClearAfterARetry) {
  Fault empty = MakeFault(kCritOutOfPaper, "office");
  empty.condition = "media-empty";
  // This first report is not standing, so the box appears; the space bar records "media-empty" and
  // allows it 15000 ms to clear.
  keys.Press(' ');
  EXPECT_TRUE(RaiseCriticalError(empty));
  empty.standing = true;
  EXPECT_TRUE(RaiseCriticalError(empty));  // no key scripted: no box
  Fault jam = empty;
  // The copy is standing as well, but its condition differs from the recorded one, so the box asks
  // again.
  jam.condition = "media-jam";
  keys.Press('A');
  EXPECT_FALSE(RaiseCriticalError(jam));
  // The 15 seconds are still running and the condition matches, yet a report that is not standing
  // brings up the box.
  empty.standing = false;
  keys.Press('A');
  EXPECT_FALSE(RaiseCriticalError(empty));
  // Every scripted key was used, so each expected box did appear and read its answer.
  EXPECT_FALSE(keys.KeysLeft());
}

// A run that ends without its exit chain (a test's key script running out)
// leaves the handler installed; the reset forgets it, and the next run
// installs it again.
TEST_F(CriticalErrorTest, AfterAResetTheHandlerIsInstalledAgain) {
  ResetProgramState();
  EXPECT_EQ(GetCriticalErrorHandler(), nullptr);
  // Works only if the reset also cleared the installed flag; otherwise the install would return
  // early and leave the hook empty.
  InstallCriticalErrorHandler();
  EXPECT_EQ(GetCriticalErrorHandler(), &CriticalErrorHandler);
  EXPECT_EQ(CriticalError().criticalErrorProc, &ShowCriticalError);
}

}  // namespace
