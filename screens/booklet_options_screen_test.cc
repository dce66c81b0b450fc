/*
 * Drives the booklet options form with scripted keys and reads the result from the screen cells,
 * the cursor, the beeps and the options. Most runs stop by running out of keys in the middle of
 * the form, which leaves the screen standing for inspection; the last test leaves with Esc to see
 * the caller's screen return. Saving goes to a fake that counts its calls and keeps the options it
 * was given.
 */
#include "screens/booklet_options_screen.h"

#include <string>
#include <vector>

#include "screens/job_screen.h"
#include "tests/ui_fixture.h"

namespace {

// Outside the fixture because FakeWriteConfig is a plain function with no access to its members.
// SetUp clears both, so counts do not carry over between tests.
int configWrites = 0;
BookletOptions optionsWritten;

void FakeWriteConfig(const FontOptions&, const BookletOptions& booklet) {
  ++configWrites;
  optionsWritten = booklet;
}

class BookletOptionsScreenTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    configWrites = 0;
    optionsWritten = {};
    actions.writeConfig = FakeWriteConfig;
    ::setenv("PAPERSIZE", "a4", 1);
  }
  FormActions actions;  // the stand-ins the fixture passes the form
  BookletOptions options;  // what the form edits
  FontOptions font;        // what F4 saves with it
  // The form's loop returns on Esc alone, so a script without it ends in KeyScriptExhausted. That
  // exception skips PopScreen, which is why the screen stack is set up afresh before each run.
  void RunUntilKeysRunOut() {
    InitScreenStack();
    EXPECT_THROW(ShowBookletOptionsScreen(options, font, actions), KeyScriptExhausted);
  }
  // Empties the current field and types text, then the key.
  void Answer(const char* text, uint8_t key = KeyEnter) {
    // Clears the value already in the field, so that the typed text stands alone instead of mixing
    // with it.
    keys.Press(25);  // Ctrl-Y
    keys.Type(text);
    keys.Press(key);
  }
};

TEST_F(BookletOptionsScreenTest, ShowsTheOptionsTheSystemsPaperAndThePaperPanel) {
  RunUntilKeysRunOut();
  EXPECT_EQ(Cells(33, 2, 15), "BOOKLET OPTIONS");
  // The label fills columns 5 to 29. The row compared below shows it without its colon, so the
  // full label is read here.
  EXPECT_EQ(Cells(5, 13, 25), "CREEP (inches per sheet):");
  const std::vector<std::string> rows = {"PAPER SIZE: SYSTEM",
                                         "(System paper: A4)",
                                         "",
                                         "DUPLEX UNIT: N",
                                         "",
                                         "SIGNATURE SHEETS: 0",
                                         "(0 = one booklet)",
                                         "",
                                         "CREEP (inches per sheet)",
                                         "0.000 (0.000 to 0.020)"};
  // The first entry is screen row 5, so the creep value, entry 9, is on row 14.
  for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(FormLeft(5 + int(i)), rows[i]) << i;
  EXPECT_EQ(Cells(15, 22, 50), "Use arrow keys to edit, F4 to save default options");
  EXPECT_EQ(Cells(15, 23, 37), "(font and booklet options), ESC Exit.");
  // Centred on the frame: 20 characters in the 41 columns from 30 to 70 start at column 40.
  EXPECT_EQ(Cells(40, 4, 20), "[ Valid Selections ]");
  // The first entry is the blank row the panel opens with; the last makes sure nothing follows the
  // text.
  const std::vector<std::string> panel = {"",
                                          "SYSTEM = the paper the system names",
                                          "         (PAPERSIZE, /etc/papersize)",
                                          "LETTER = 8.5 x 11 inch",
                                          "A4     = 210 x 297 mm",
                                          "",
                                          "The fold is drawn at the centre of",
                                          "the sheet and each page's text is",
                                          "centred on its half.  An A4.Dat",
                                          "file replaces the page geometry for",
                                          "either size.",
                                          ""};
  for (std::size_t i = 0; i < panel.size(); ++i) EXPECT_EQ(Panel(5 + int(i)), panel[i]) << i;
  ExpectCursor(17, 5);
  EXPECT_EQ(Attr(17, 5), 0x70);
}

// The cursor tells which field is current, and the panel must belong to the same field. Down leads
// from paper to duplex, Up from paper round to creep, and Tab from creep back to paper.
TEST_F(BookletOptionsScreenTest, EachFieldHasItsPanelAndTheFieldsGoRoundBothEnds) {
  keys.PressExtended(ScanDown);
  RunUntilKeysRunOut();
  ExpectCursor(18, 8);
  EXPECT_EQ(Panel(6), "Y = the printer's duplex unit");
  EXPECT_EQ(Panel(12), "    stack back into the paper tray.");

  console::Reset();
  keys.PressExtended(ScanUp);
  RunUntilKeysRunOut();
  ExpectCursor(5, 14);
  EXPECT_EQ(Panel(6), "0 = no creep compensation");
  EXPECT_EQ(Panel(7), "0.001 to 0.020 = inches per sheet.");

  console::Reset();
  keys.PressExtended(ScanUp);
  keys.PressExtended(ScanUp);
  RunUntilKeysRunOut();
  ExpectCursor(23, 10);
  EXPECT_EQ(Panel(6), "0 = one booklet of all the sheets");
  EXPECT_EQ(Panel(7), "1 to 40 = sheets per signature.");
  // The longest way down this panel: eleven lines from row 6 end on row 16.
  EXPECT_EQ(Panel(16), "at its end.");

  console::Reset();
  keys.PressExtended(ScanUp);
  keys.Press(KeyTab);
  RunUntilKeysRunOut();
  ExpectCursor(17, 5);
}

TEST_F(BookletOptionsScreenTest, ValidAnswersAreKeptAndOthersRefusedWithTheValueInForce) {
  struct Case {
    // Enter follows each answer, so four valid ones go round to the first field. A refused answer
    // is the last of its case, and the cursor stays on its field.
    std::vector<const char*> answers;  // for the fields in turn
    BookletOptions want;
    int beeps;
    int col, row;  // the field current afterwards
  };
  // The limits are tried from both sides: 40 sheets and .02 are kept, 41 and 0.021 refused. After
  // {"A4", "Y", "41"} the paper and duplex answers hold, the sheets are still 0, there is one beep
  // and the cursor waits at column 23, row 10.
  const Case cases[] = {
      {{"letter", "y", "12", "0.004"}, {PaperChoice::kLetter, true, 12, 0.004}, 0, 17, 5},
      {{"A4", "n", "40", ".02"}, {PaperChoice::kA4, false, 40, 0.02}, 0, 17, 5},
      {{"system", "N", "0", "0"}, {PaperChoice::kSystem, false, 0, 0}, 0, 17, 5},
      {{"A3"}, {PaperChoice::kSystem, false, 0}, 1, 17, 5},
      {{"A4", "x"}, {PaperChoice::kA4, false, 0}, 1, 18, 8},
      {{
           "A4",
           "",
       },
       {PaperChoice::kA4, false, 0},
       1,
       18,
       8},
      {{"A4", "Y", "41"}, {PaperChoice::kA4, true, 0}, 1, 23, 10},
      {{"A4", "Y", "-1"}, {PaperChoice::kA4, true, 0}, 1, 23, 10},
      {{"A4", "Y", "2", "0.021"}, {PaperChoice::kA4, true, 2, 0}, 1, 5, 14},
      {{"A4", "Y", "2", "-0"}, {PaperChoice::kA4, true, 2, 0}, 0, 17, 5},
      {{"A4", "Y", "2", "1/64"}, {PaperChoice::kA4, true, 2, 0}, 1, 5, 14},
      {{"A4", "Y", "2", ""}, {PaperChoice::kA4, true, 2, 0}, 1, 5, 14},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answers.back());
    console::Reset();
    // Beeps are counted per case, so those of the case before must go.
    keys.tones.clear();
    // Starts from the defaults again; a refused field would otherwise show a value accepted in an
    // earlier case.
    options = {};
    for (const char* answer : c.answers) Answer(answer);
    RunUntilKeysRunOut();
    EXPECT_EQ(options.Paper, c.want.Paper);
    EXPECT_EQ(options.Duplex, c.want.Duplex);
    EXPECT_EQ(options.SignatureSheets, c.want.SignatureSheets);
    EXPECT_DOUBLE_EQ(options.creep, c.want.creep);
    EXPECT_EQ(Beeps(), c.beeps);
    ExpectCursor(c.col, c.row);
  }
  // A refused answer shows the value in force again; a kept one as it is kept.
  EXPECT_EQ(FormLeft(10), "SIGNATURE SHEETS: 2");
  // The screen is that of the last case, whose empty creep was refused while 0 was in force.
  EXPECT_EQ(FormLeft(14), "0.000 (0.000 to 0.020)");
}

TEST_F(BookletOptionsScreenTest, F4SavesTheOptionsAndOtherFunctionKeysAreRefused) {
  // F4 itself ends the field here, with no Enter before it, so the saved paper proves that the
  // typed text is taken over before the save.
  Answer("A4", KeyF4);
  keys.PressExtended(ScanF2);
  keys.PressExtended(ScanF5);
  RunUntilKeysRunOut();
  EXPECT_EQ(configWrites, 1);
  EXPECT_EQ(optionsWritten.Paper, PaperChoice::kA4);
  // One for F2 and one for F5; the accepted "A4" and the save make no sound.
  EXPECT_EQ(Beeps(), 2);
  ExpectCursor(17, 5);  // F4 leaves the field where it was
}

TEST_F(BookletOptionsScreenTest, EscKeepsTheChangesAndGivesTheJobFormBackExactly) {
  JobOptions job = DefaultSettings().job;
  job.FileToPrint = "REPORT.TXT";
  console::ClrScr();
  DrawJobScreen(job);
  // Puts the cursor at a known place on the job form, so its return can be checked as well as that
  // of the cells.
  console::GotoXY(32, 18);
  const auto before = console::screen().SaveCells();
  keys.PressExtended(ScanDown);
  // Esc directly after the typing: the "y" must still reach options.Duplex.
  Answer("y", KeyEsc);
  // Called without the helper because Esc makes the form return normally, through PopScreen.
  ShowBookletOptionsScreen(options, font, actions);
  EXPECT_TRUE(options.Duplex);
  EXPECT_TRUE(console::screen().SaveCells() == before);
  ExpectCursor(32, 18);
  // The form took its saved screen off the stack again and left nothing behind.
  EXPECT_EQ(ScreenDepth(), 0);
}

}  // namespace
