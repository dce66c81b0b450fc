/*
 * Runs EditFile as a user would, with keys scripted in advance and the real drawing, loading and
 * saving behind it, then looks at screen cells, files, sounds and exit codes. A script that runs
 * out throws out of the editor and leaves its last screen to be examined, so tests of the display
 * expect Edit to return false, and tests of leaving expect true. EditorStatusHook is called
 * directly in just one place.
 */
#include "editor/editor_front_end.h"

#include <gtest/gtest.h>

#include <functional>

#include "editor/editor_kit.h"
#include "tests/file_faults.h"
#include "tests/editor_fixture.h"
#include "platform/keys.h"

namespace {

constexpr char kCtrlZ = 26;
constexpr uint8_t kCtrlK = 11;

// Box-drawing characters written as ASCII in the expected rows.
std::string Box(std::string s) {
  // Each of these signs is replaced wherever it stands, so text that needs a real hyphen or
  // bracket has to stay outside the call.
  for (char& c : s) {
    if (c == '-') c = '\xC4';
    if (c == '|') c = '\xB3';
    if (c == '<') c = '\xDA';
    if (c == '>') c = '\xBF';
    if (c == '[') c = '\xC0';
    if (c == ']') c = '\xD9';
  }
  return s;
}

// One character for each text column of the 70 the editor starts with; Box turns the hyphens into
// frame line.
const std::string kRuler70 =
    "----^----1----^----2----^----3----^----4----^----5----^----6----^----7";

class EditorFrontEndTest : public EditorFixture {
 protected:
  // Runs the editor on a file of dir; true when it returned, false when it
  // was still waiting for keys when the script ran out.
  bool Edit(const std::string& name) {
    try {
      EditFile(PathOf(name));
      return true;
    } catch (const KeyScriptExhausted&) {
      return false;
    }
  }
  // The exit code of an editor run that ends the program.
  int EditExpectingExit(const std::string& name) {
    // -100 and -200 cannot be mistaken for the expected code 1, and tell an editor still waiting
    // for keys from one that returned normally.
    try {
      EditFile(PathOf(name));
    } catch (const ProgramExit& e) {
      return e.code;
    } catch (const KeyScriptExhausted&) {
      return -100;
    }
    return -200;
  }
};

TEST_F(EditorFrontEndTest, FrameTitleRulerAndHelpLine) {
  WriteFile("f.txt", "hello");
  // No keys are scripted, so the editor stops at its first wait with the frame drawn.
  EXPECT_FALSE(Edit("f.txt"));
  // Two corners and 71 lines make 73 columns; 7 blanks fill the row to 80.
  std::string top = Box("<" + std::string(71, '-') + ">") + std::string(7, ' ');
  // Index 28 is screen column 29: the frame runs from left 1 to right 71, and (1 + 71 - 17) / 2 +
  // 2 = 29.
  top.replace(28, 17, " QUIRETTE Editor ");
  EXPECT_EQ(Row(1), top);
  EXPECT_EQ(Row(2), Box("|hello" + std::string(66, ' ') + "|") + std::string(7, ' '));
  EXPECT_EQ(Row(23), Box("|" + std::string(71, ' ') + "|") + std::string(7, ' '));
  EXPECT_EQ(Row(24), Box("[" + kRuler70 + "-]") + std::string(7, ' '));
  std::string help = " <F10> saves file <Ctrl><F10> abandons unchanged";
  EXPECT_EQ(Row(25), help + std::string(80 - help.size(), ' '));

  const Screen& s = console::screen();
  // The high digit of an attribute is the background: 1, blue, for the frame and 4, red, for the
  // title and the bottom line.
  EXPECT_EQ(s.At(1, 1).attr, 0x17);
  EXPECT_EQ(s.At(29, 1).attr, 0x47);
  EXPECT_EQ(s.At(2, 24).attr, 0x17);
  EXPECT_EQ(s.At(1, 25).attr, 0x47);
  EXPECT_EQ(s.At(80, 25).attr, 0x47);
}

TEST_F(EditorFrontEndTest, LineLengthAskedUntilInRange) {
  // The first script tries the numbers just outside both limits, a word and an empty line before
  // 30 is taken. The right border stands 3 columns past the length: 30 gives 33, and 77 gives 80,
  // the last column of the screen.
  struct Case {
    std::string answers;
    int boxEnd;
  } cases[] = {
      {"29\r78\rabc\r\r30\r", 33},
      {"77\r", 80},
  };
  for (const Case& c : cases) {
    WriteFile("l.txt", "x");
    keys.PressExtended(ScanAltL);
    keys.Type(c.answers);
    EXPECT_FALSE(Edit("l.txt"));
    EXPECT_FALSE(keys.KeysLeft());
    // The ruler has 76 characters; a longer line keeps plain line after it.
    std::size_t n = static_cast<std::size_t>(c.boxEnd - 3);
    // For 77 the 76 characters of the ruler are all there is, and the resize adds 2 plain ones;
    // for 30 the ruler is cut to 30 and 1 is added.
    std::string inner = (kRuler70 + "----^-").substr(0, n);
    inner.resize(n + 1, '-');
    EXPECT_EQ(Row(24).substr(0, n + 3), Box("[" + inner + "]")) << c.answers;
    EXPECT_EQ(console::screen().At(c.boxEnd, 1).ch, 0xBF);
    EXPECT_EQ(console::screen().At(c.boxEnd, 12).ch, 0xB3);
  }
}

TEST_F(EditorFrontEndTest, RulerOfThirtyAndTitleCentred) {
  WriteFile("l.txt", "x");
  keys.PressExtended(ScanAltL);
  keys.Type("30\r");
  EXPECT_FALSE(Edit("l.txt"));
  EXPECT_EQ(Row(24).substr(0, 34), Box("[----^----1----^----2----^----3-] "));
  // With the right edge at 31 the title starts in column (1 + 31 - 17) / 2 + 2 = 9, which leaves 7
  // line characters on either side.
  EXPECT_EQ(Row(1).substr(0, 34), Box("<-------") + " QUIRETTE Editor " + Box("-------> "));
}

struct ExitCase {
  const char* what;
  std::function<void(HeadlessBackend&)> keys;
  std::string file;    // the file afterwards
  std::string backup;  // "-" when there must be none
};

// Each case starts from a file holding "old" and no backup, and its keys must end in leaving the
// editor.
TEST_F(EditorFrontEndTest, ExitCodeTable) {
  // A save puts Ctrl-Z behind the text, so the file shows that it was written even when the text
  // did not change.
  const std::string z(1, kCtrlZ);
  const ExitCase cases[] = {
      {"F10 saves unchanged text", [](HeadlessBackend& k) { k.PressExtended(ScanF10); }, "old" + z,
       "old"},
      {"Ctrl-K D saves",
       [](HeadlessBackend& k) {
         k.Press(kCtrlK);
         k.Press('D');
       },
       "old" + z, "old"},
      {"Ctrl-K Q unchanged leaves without asking",
       [](HeadlessBackend& k) {
         k.Press(kCtrlK);
         k.Press('q');
       },
       "old", "-"},
      {"N keeps the file; other keys are ignored",
       [](HeadlessBackend& k) {
         k.Type("x");
         k.PressExtended(ScanCtrlF10);
         // Neither key answers the question, so it goes on waiting and the text gets neither.
         k.Type("1a");
         k.PressExtended(110);  // Alt-F7: its scan code is an "n"
         k.Type("N");
       },
       "old", "-"},
      {"Y saves",
       [](HeadlessBackend& k) {
         k.Type("x");
         k.Press(kCtrlK);
         // 17 is Ctrl-Q: after Ctrl-K the second key counts with Ctrl held as well as plain, as
         // "q" does above.
         k.Press(17);
         k.Type("y");
       },
       "xold" + z, "old"},
      {"Ctrl-K S and Alt-F10 save and go on",
       [](HeadlessBackend& k) {
         k.Type("1");
         k.Press(kCtrlK);
         k.Press('s');
         k.Type("2");
         k.PressExtended(ScanAltF10);
         // No answer follows, because the save just before left the text unmodified and nothing is
         // asked. The backup holds the file as the first save wrote it, not the original.
         k.PressExtended(ScanCtrlF10);
       },
       "12old" + z, "1old" + z},
      {"Alt-D asks like Ctrl-K Q",
       [](HeadlessBackend& k) {
         k.Type("x");
         k.PressExtended(ScanAltD);
         k.Type("Y");
       },
       "xold" + z, "old"},
  };
  for (const ExitCase& c : cases) {
    // A backup from the case before would spoil the check that none was made.
    std::filesystem::remove(dir / "E.BAK");
    WriteFile("E.TXT", "old");
    c.keys(keys);
    EXPECT_TRUE(Edit("E.TXT")) << c.what;
    // Keys left over would mean the editor was left too early, for instance without asking its
    // question.
    EXPECT_FALSE(keys.KeysLeft()) << c.what;
    EXPECT_EQ(ReadFile("E.TXT"), c.file) << c.what;
    if (c.backup == "-")
      EXPECT_FALSE(Exists("E.BAK")) << c.what;
    else
      EXPECT_EQ(ReadFile("E.BAK"), c.backup) << c.what;
  }
}

TEST_F(EditorFrontEndTest, NewFileShownThenCreatedByFirstSave) {
  std::vector<std::string> topRows;
  // Row 1 is noted at every wait, because the frame soon covers the notice that stands there
  // first.
  console::SetBeforeWaitHook([&] { topRows.push_back(Row(1).substr(0, 8)); });
  keys.Type("hi");
  keys.PressExtended(ScanF10);
  EXPECT_TRUE(Edit("new.txt"));
  ASSERT_FALSE(topRows.empty());
  EXPECT_EQ(topRows[0], "New File");
  EXPECT_EQ(keys.delays.front(), 2000);
  EXPECT_EQ(ReadFile("new.txt"), std::string("hi") + kCtrlZ);
  // There was no earlier file to keep.
  EXPECT_FALSE(Exists("new.BAK"));

  // Abandoned, a new file leaves nothing behind.
  keys.PressExtended(ScanCtrlF10);
  EXPECT_TRUE(Edit("other.txt"));
  EXPECT_FALSE(Exists("other.txt"));
  // EditFile clears the screen on its way out, frame included.
  EXPECT_TRUE(console::screen().RowText(1) == std::string(80, ' '));
}

TEST_F(EditorFrontEndTest, FatalErrorsEndWithCodeOneAndMessage) {
  WriteFile("big.txt", std::string(51033, 'a'));
  // A regular file used as a directory: nothing can be created below it, so the name is refused
  // where a merely missing file would be a new one.
  WriteFile("plain", "regular");
  std::string bottom;
  auto expectFatal = [&](const std::string& name, const std::string& message) {
    EXPECT_EQ(EditExpectingExit(name), 1) << message;
    EXPECT_EQ(LastExitMessage(), message);
    // The bottom line holds 80 cells and cuts a long path; the exit message keeps it whole.
    std::string row = message.substr(0, 80);
    row.resize(80, ' ');
    EXPECT_EQ(Row(25), row);
    EXPECT_EQ(console::screen().CursorColumn(), 1);
    EXPECT_EQ(console::screen().CursorRow(), 25);
  };
  expectFatal("big.txt", "Insufficient text buffer size");
  // A file that is refused for its size must come through untouched and without a backup.
  EXPECT_EQ(ReadFile("big.txt"), std::string(51033, 'a'));
  EXPECT_FALSE(Exists("big.BAK"));

  EditorState probe;
  // The load fails, but it leaves the path in probe as the editor will show it, which the expected
  // message needs.
  EditorLoad(probe, PathOf("plain/x.txt"));
  expectFatal("plain/x.txt", "Illegal file name " + EditorPath(probe));

  // The screen shows the path in cells; the message left on the terminal
  // when the program has ended shows it in the terminal's own characters.
  EXPECT_EQ(EditExpectingExit("plain/\xC3\xA9.txt"), 1);
  // The letter is the byte 82 in code page 437, which the screen uses, and the two bytes C3 A9 in
  // UTF-8.
  EXPECT_TRUE(Row(25).find("PLAIN/\x82.TXT ") != std::string::npos) << Row(25);
  EXPECT_TRUE(LastExitMessage().ends_with("PLAIN/\xC3\xA9.TXT")) << LastExitMessage();
}

TEST_F(EditorFrontEndTest, AFailedSaveShowsWhyAndGoesBackToTheTextUnchanged) {
  WriteFile("n.txt", "old\r\n");
  EditorState probe;
  EditorLoad(probe, PathOf("n.txt"));
  const std::string failed =
      ("Unable to create output file " + EditorPath(probe) + " (Permission denied)").substr(0, 80);
  // A directory the user may not write to refuses the first three saves: F10,
  // Ctrl-K S and the yes to the save question of Ctrl-K Q.
  FailFileCallsForTest(FileCall::kCreate, EACCES, 3);
  int shown = 0;
  // Counts waits, not messages: one message may still be there at several waits, hence only a
  // lower bound below. The beeps give the exact number of failures.
  console::SetBeforeWaitHook([&] { shown += Row(25).substr(0, failed.size()) == failed; });
  keys.Type("new ");
  keys.PressExtended(ScanF10);
  keys.Press(kCtrlK);
  keys.Press('s');
  keys.Press(kCtrlK);
  keys.Press('q');
  keys.Press('y');
  // Reached only if the failed save after "y" did not leave the editor; as the fourth save it is
  // no longer refused.
  keys.PressExtended(ScanF10);  // the directory can be written again
  EXPECT_TRUE(Edit("n.txt"));
  ClearFileFaultsForTest();
  EXPECT_GE(shown, 3);
  int beeps = 0;
  for (const auto& t : keys.tones) beeps += t.hz == 880;
  EXPECT_EQ(beeps, 3);
  EXPECT_EQ(ReadFile("n.txt"), std::string("new old\r\n") + kCtrlZ);
  // The refused saves have not used up the backup: it still holds the text from before the first
  // one.
  EXPECT_EQ(ReadFile("n.BAK"), "old\r\n");
}

// The counter starts at its limit of 2500. Poll 1 makes it 2501, poll 2 finds it above the limit,
// shows the clock and sets it to 0; polls 3 to 2503 count up to 2501 again, and poll 2504 looks at
// the time. So 2502 keys, 2503 polls, still show 09:05, and one key more shows 10:00.
TEST_F(EditorFrontEndTest, ClockOnSecondPollThenEvery2502nd) {
  LocalTime nine{2024, 5, 1, 9, 5, 0};
  LocalTime ten{2024, 5, 1, 10, 0, 0};
  struct Case {
    int keysTyped;  // the kit polls once before each key and once more
    std::string clock;
  } cases[] = {{0, "       "}, {1, " 09:05 "}, {2502, " 09:05 "}, {2503, " 10:00 "}};
  for (const Case& c : cases) {
    WriteFile("c.txt", "");
    SetFixedTimeForTest(&nine);
    int waits = 0;
    console::SetBeforeWaitHook([&] {
      // The time moves on after the clock was first shown, so an old time on the screen proves
      // that it was not looked at again.
      if (++waits == 3) SetFixedTimeForTest(&ten);
    });
    keys.Type(std::string(static_cast<std::size_t>(c.keysTyped), 'k'));
    EXPECT_FALSE(Edit("c.txt"));
    EXPECT_EQ(console::screen().Text(65, 25, 7), c.clock) << c.keysTyped;
    EXPECT_EQ(console::screen().At(65, 25).attr, 0x47);
  }
}

// Bits 40, 20 and 10 stand for CL, NL and SL, each with its own place in the field. 8F has none of
// the three and must give blanks, whatever its other bits are.
TEST_F(EditorFrontEndTest, LockFieldReportedOnChange) {
  struct Case {
    uint8_t flags;
    std::string field;
  } cases[] = {{0x40, "CL      "}, {0x30, "   NL SL"}, {0x70, "CL NL SL"}, {0x8F, "        "}};
  for (const Case& c : cases) {
    WriteFile("c.txt", "");
    keys.lock_flags = c.flags;
    EXPECT_FALSE(Edit("c.txt"));
    EXPECT_EQ(console::screen().Text(72, 25, 8), c.field);
    EXPECT_EQ(console::screen().At(72, 25).attr, 0x47);
  }
  // A plain poll leaves the field alone.
  ScreenWrite(72, 25, "xxxxxxxx");
  // Drawn without regard to the kind, these flags would put all three names over the x's. The
  // clock, which this call may write, ends in column 71, just before the field.
  EditorStatusHook(0, 0x70);
  EXPECT_EQ(console::screen().Text(72, 25, 8), "xxxxxxxx");
}

}  // namespace
