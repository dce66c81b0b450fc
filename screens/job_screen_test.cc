#include "screens/job_screen.h"

#include <cctype>
#include <string>
#include <utility>
#include <vector>

#include "tests/ui_fixture.h"
#include "ui/screen_stack.h"

namespace {

constexpr char kSide = static_cast<char>(179);

// What the frame's inside row shows: the sides and the given texts.
std::string FrameRow(std::vector<std::pair<int, std::string>> texts) {
  std::string row(80, ' ');
  row[0] = row[79] = kSide;
  for (const auto& [col, text] : texts) row.replace(col - 1, text.size(), text);
  return row;
}

std::vector<std::string> picked;
std::vector<std::string> edited;
std::string pickResult;

std::string FakePick(std::string_view mask) {
  picked.emplace_back(mask);
  return pickResult;
}
void FakeEdit(std::string_view name) { edited.emplace_back(name); }

class JobScreenTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    JobOptions& j = settings.job;
    j.FileToPrint = "report.txt";
    j.Title = "";
    j.FileNameStamp = "N";
    j.DateStamp = "N";
    j.NumberPages = "Y";
    j.HolePunchMargin = "Y";
    j.SeriesII = "Y";
    picked.clear();
    edited.clear();
    pickResult.clear();
    actions.pickFile = FakePick;
    actions.editFile = FakeEdit;
  }
  // The screen as the run sequence sets it up before the loop.
  void Open() {
    console::ClrScr();
    DrawFrame(1, 2, 80, 24, 15, "");
    DrawJobScreen(settings.job);
  }
  // Runs the loop until the script runs out, inside some field's editor.
  void RunUntilKeysRunOut() { EXPECT_THROW(RunJobScreen(settings, actions), KeyScriptExhausted); }
  FormActions actions;  // the stand-ins the fixture passes the form
  Settings settings = DefaultSettings();  // what the form edits
  void Down(int n) {
    for (int i = 0; i < n; ++i) keys.PressExtended(ScanDown);
  }
};

TEST_F(JobScreenTest, DrawsTheFormOverTheFrame) {
  settings.job.Title = "My Booklet";
  Open();
  const std::string title = "QUIRETTE Booklet Printer, Version 3.11";
  EXPECT_EQ(console::screen().RowText(4), FrameRow({{28, title}}));
  EXPECT_EQ(console::screen().RowText(6), FrameRow({{17, "FILE TO PRINT: report.txt"}}));
  EXPECT_EQ(console::screen().RowText(8), FrameRow({{15, "FILE NAME STAMP: N"}}));
  EXPECT_EQ(console::screen().RowText(14), FrameRow({{13, "HOLE PUNCH MARGIN: Y"}}));
  EXPECT_EQ(console::screen().RowText(16), FrameRow({{25, "TITLE: My Booklet"}}));
  EXPECT_EQ(console::screen().RowText(18), FrameRow({{15, "SERIES II (Y/N): Y"}}));
  EXPECT_EQ(console::screen().RowText(20),
            FrameRow({{13, "CENTER LINE (Y/N): Y"}, {40, "'Page Left Blank' NOTE: Y"}}));
  EXPECT_EQ(console::screen().RowText(21),
            FrameRow({{10, "F5 booklet options: paper size, duplex unit, signatures, F6 preview"}}));
  EXPECT_EQ(console::screen().RowText(22),
            FrameRow({{10, "Use arrow keys, F1 for help, F2 to print when ready"}}));
  EXPECT_EQ(console::screen().RowText(23),
            FrameRow({{10, "F3 font options, F4 TEXT editor, ESC to QUIT without printing."}}));
  EXPECT_EQ(Attr(32, 6), 0x07);
  EXPECT_EQ(Attr(1, 2), 0x0F);
}

TEST_F(JobScreenTest, F5OpensTheBookletOptionsAndEscGivesTheFormBackCellForCell) {
  // The form as it stands in DATE STAMP, without the booklet options ...
  Open();
  Down(2);
  RunUntilKeysRunOut();
  const auto before = console::screen().SaveCells();
  // ... and after them, opened from there.
  console::Reset();
  Open();
  Down(2);
  keys.PressExtended(ScanF5);
  keys.Press(25);  // Ctrl-Y empties the paper field
  keys.Type("a4");
  keys.Press(KeyEsc);
  RunUntilKeysRunOut();
  EXPECT_EQ(settings.booklet.Paper, PaperChoice::kA4);
  EXPECT_TRUE(console::screen().SaveCells() == before);
  ExpectCursor(32, 10);
  EXPECT_EQ(ScreenDepth(), 0);  // the form still runs: its Esc left only the booklet options
}

TEST_F(JobScreenTest, StartsInTheFileNameAndMovesRoundBothEnds) {
  Open();
  keys.PressExtended(ScanUp);
  RunUntilKeysRunOut();
  ExpectCursor(64, 20);  // the blank-page note

  Open();
  keys.PressExtended(ScanUp);
  keys.Press(KeyEnter);
  RunUntilKeysRunOut();
  ExpectCursor(32, 6);
}

TEST_F(JobScreenTest, YesNoAnswersAreUpperCasedAndChecked) {
  Open();
  Down(2);
  keys.Type("n");
  keys.Press(KeyEnter);
  RunUntilKeysRunOut();
  EXPECT_EQ(settings.job.DateStamp.view(), "N");
  EXPECT_EQ(Cells(32, 10, 1), "N");
  ExpectCursor(32, 12);
  EXPECT_EQ(keys.bells, 0);
}

TEST_F(JobScreenTest, AWrongAnswerRingsShowsTheNoteAndKeepsTheField) {
  Open();
  Down(2);
  keys.Type("X");
  keys.Press(KeyEnter);
  RunUntilKeysRunOut();
  EXPECT_EQ(keys.bells, 1);
  EXPECT_EQ(console::screen().RowText(10),
            FrameRow({{20, "DATE STAMP: X"}, {36, "\"Y\" or \"N\""}}));
  ExpectCursor(32, 10);

  Open();
  Down(2);
  keys.Type("X");
  keys.Press(KeyEnter);
  keys.Type("Y");
  keys.Press(KeyEnter);
  RunUntilKeysRunOut();
  EXPECT_EQ(console::screen().RowText(10), FrameRow({{20, "DATE STAMP: Y"}}));
  ExpectCursor(32, 12);
}

TEST_F(JobScreenTest, KeysAfterAWrongAnswerStepFromTheFieldAbove) {
  struct Case {
    int downs;     // to reach the field
    int key;       // pressed after the wrong answer (0x100 | scan for extended)
    int col, row;  // where the cursor then is
  };
  const Case cases[] = {
      {2, KeyTab, 32, 10},                                        // date stamp again
      {2, 0x100 | ScanDown, 32, 10}, {2, 0x100 | ScanUp, 32, 6},  // two fields up
      {1, 0x100 | ScanUp, 64, 20},  // from file name stamp to the blank-page note
      {1, 0x100 | ScanF1, 32, 6},   // the field above stays current
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.downs * 1000 + c.key);
    console::Reset();
    settings.job.FileNameStamp = "N";
    settings.job.DateStamp = "N";
    Open();
    Down(c.downs);
    keys.Press(25);  // Ctrl-Y: an empty answer is wrong too
    if (c.key & 0x100) {
      keys.PressExtended(static_cast<uint8_t>(c.key & 0xFF));
      if ((c.key & 0xFF) == ScanF1) keys.Press(KeyEsc);
    } else {
      keys.Press(static_cast<uint8_t>(c.key));
    }
    RunUntilKeysRunOut();
    ExpectCursor(c.col, c.row);
  }
}

TEST_F(JobScreenTest, CentreLineNoteCoversTheRowUntilAValidAnswerRepaintsIt) {
  Open();
  Down(7);
  keys.Type("Q");
  keys.Press(KeyEnter);
  RunUntilKeysRunOut();
  EXPECT_EQ(
      console::screen().RowText(20),
      FrameRow({{13, "CENTER LINE (Y/N): Q"}, {36, "\"Y\" or \"N\"" + std::string(26, ' ')}}));

  Open();
  Down(7);
  keys.Type("Q");
  keys.Press(KeyEnter);
  keys.Type("n");
  keys.Press(KeyEnter);
  RunUntilKeysRunOut();
  EXPECT_EQ(console::screen().RowText(20),
            FrameRow({{13, "CENTER LINE (Y/N): N"}, {40, "'Page Left Blank' NOTE: Y"}}));
  ExpectCursor(64, 20);
}

TEST_F(JobScreenTest, TitleKeepsItsCaseAndTheFileNameIsUpperCased) {
  Open();
  keys.Press(KeyEnter);
  Down(4);
  keys.Type("Annual Report");
  keys.PressExtended(ScanF2);
  EXPECT_EQ(RunJobScreen(settings, actions), Stop::kDone);
  EXPECT_EQ(settings.job.FileToPrint.view(), "REPORT.TXT");
  EXPECT_EQ(settings.job.Title.view(), "Annual Report");
}

TEST_F(JobScreenTest, EscQuitsEvenOnAWrongAnswerAndF9IsRefused) {
  Open();
  keys.Press(KeyEnter);
  keys.Type("X");
  keys.PressExtended(ScanF9);
  keys.Press(KeyEsc);
  EXPECT_EQ(RunJobScreen(settings, actions), Stop::kQuit);
  EXPECT_EQ(Beeps(), 1);
  EXPECT_EQ(keys.bells, 1);
  EXPECT_EQ(Cells(36, 8, 10), "\"Y\" or \"N\"");
}

TEST_F(JobScreenTest, F4OpensThePickerForMasksAndTheEditorForNames) {
  struct Case {
    const char* field;
    const char* pickResult;
    std::vector<std::string> picked, edited;
    std::string after;
  };
  const std::string longName(90, 'L');
  const Case cases[] = {
      {"", "NOTES.TXT", {"*.*"}, {"NOTES.TXT"}, "NOTES.TXT"},
      {"a.txt", "", {}, {"A.TXT"}, "A.TXT"},
      {"*.doc", "", {"*.DOC"}, {}, ""},
      // Longer than the field shows: kept whole, never cut to another file's name.
      {"r?.txt", longName.c_str(), {"R?.TXT"}, {longName}, longName},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    console::Reset();
    picked.clear();
    edited.clear();
    pickResult = c.pickResult;
    settings.job.FileToPrint = c.field;
    Open();
    keys.Press(KeyEnter);  // from the file name to the file name stamp
    keys.PressExtended(ScanF4);
    RunUntilKeysRunOut();
    EXPECT_EQ(picked, c.picked);
    EXPECT_EQ(edited, c.edited);
    EXPECT_EQ(settings.job.FileToPrint.view(), c.after);
    ExpectCursor(32, 6);  // the file name is current again
    EXPECT_EQ(ScreenDepth(), 0);
  }
}

// The file field takes a name of any length the system allows, typed or
// pasted, and an insert into a name as long as the field keeps its end;
// the title keeps its width of 40.
TEST_F(JobScreenTest, TheFileFieldKeepsLongNamesWhole) {
  std::string path = "/srv/share/";
  while (path.size() < 127) path += "report/";
  path.resize(123);
  path += ".txt";
  std::string upper = path;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (bool pasted : {false, true}) {
    SCOPED_TRACE(pasted ? "pasted" : "typed");
    console::Reset();
    keys.tones.clear();
    settings.job.FileToPrint = "";
    Open();
    for (char c : path) {
      if (pasted)
        keys.PressAfterPolls(0, static_cast<uint8_t>(c));
      else
        keys.Press(static_cast<uint8_t>(c));
    }
    keys.PressExtended(ScanF2);
    RunJobScreen(settings, actions);
    EXPECT_EQ(settings.job.FileToPrint.str(), upper);
    EXPECT_EQ(Cells(32, 6, 41), upper.substr(0, 40) + " ");
    EXPECT_EQ(Beeps(), 0);
  }

  console::Reset();
  settings.job.FileToPrint = std::string(36, 'a') + ".txt";
  Open();
  keys.Press('/');
  keys.PressExtended(ScanF2);
  RunJobScreen(settings, actions);
  EXPECT_EQ(settings.job.FileToPrint.str(), "/" + std::string(36, 'A') + ".TXT");

  console::Reset();
  settings.job.Title = std::string(40, 't');
  Open();
  Down(5);
  keys.Press('x');
  keys.PressExtended(ScanF2);
  RunJobScreen(settings, actions);
  EXPECT_EQ(settings.job.Title.str(), "x" + std::string(39, 't'));
}

TEST_F(JobScreenTest, HelpPageOverwritesTheFormInPlace) {
  Open();
  keys.PressExtended(ScanF1);
  keys.Press(KeyEnter);  // ignored: only Esc leaves the help page
  keys.PressExtended(ScanF2);
  RunUntilKeysRunOut();
  // One column to the right of the form's title line, and not garbled by it.
  EXPECT_EQ(console::screen().RowText(4),
            FrameRow({{29, "QUIRETTE Booklet Printer, Version 3.11"}}));
  EXPECT_EQ(
      console::screen().RowText(8),
      FrameRow({{15, "FILE NAME STAMP: \"Y\" = FILE NAME STAMPED ON TOP LINE OF EACH PAGE"}}));
  // What the help texts do not cover stays.
  EXPECT_EQ(console::screen().RowText(20),
            FrameRow({{13, "CENTER LINE (Y/N): \"Y\" = CENTER LINEt Blank' NOTE: Y"}}));
  EXPECT_EQ(console::screen().RowText(22), FrameRow({}));
  EXPECT_EQ(console::screen().RowText(23), FrameRow({{33, "ESC to continue"}}));
}

TEST_F(JobScreenTest, AfterHelpTheFormIsDrawnAgainWithTheSameFieldCurrent) {
  Open();
  keys.Press(KeyEnter);  // to the file name stamp
  keys.PressExtended(ScanF1);
  keys.Press(KeyEsc);
  RunUntilKeysRunOut();
  EXPECT_EQ(console::screen().RowText(6), FrameRow({{17, "FILE TO PRINT: REPORT.TXT"}}));
  EXPECT_EQ(console::screen().RowText(8), FrameRow({{15, "FILE NAME STAMP: N"}}));
  EXPECT_EQ(console::screen().RowText(23),
            FrameRow({{10, "F3 font options, F4 TEXT editor, ESC to QUIT without printing."}}));
  // The cleared note goes beside the field, not where the redraw left the cursor.
  EXPECT_EQ(static_cast<uint8_t>(Cells(1, 24, 1)[0]), 212);
  EXPECT_EQ(Attr(1, 24), 0x0F);
  ExpectCursor(32, 8);
}

TEST_F(JobScreenTest, FieldNoteStandsThreeColumnsRightAndLeavesTheCursor) {
  console::GotoXY(33, 8);
  ShowFieldNote("note");
  EXPECT_EQ(Cells(36, 8, 4), "note");
  EXPECT_EQ(console::WhereX(), 33);
  EXPECT_EQ(console::WhereY(), 8);
}

}  // namespace

namespace {

// Names on disk are UTF-8; the form shows them as code page 437 cells.
TEST_F(JobScreenTest, FileNamesShowAsCharactersAndKeepTheRealName) {
  struct Case {
    const char* what;
    std::string name;
    std::vector<uint8_t> typed;  // after End in the file field
    std::string shown, kept;
  };
  const Case cases[] = {
      {"accents shown, left as they were", "r\xC3\xA9sum\xC3\xA9.txt", {},
       "R\x82SUM\x82.TXT", "R\xC3\xA9SUM\xC3\xA9.TXT"},
      {"a character the screen lacks", "\xE5\xB1\xA5\xE6\xAD\xB4.txt", {}, "??.TXT",
       "\xE5\xB1\xA5\xE6\xAD\xB4.TXT"},
      {"typed with an accent", "caf", {0x82, '.', 't'}, "CAF\x82.T", "CAF\xC3\xA9.T"},
      {"a DOS name byte for byte", "caf\x82.txt", {}, "CAF\x82.TXT", "CAF\x82.TXT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    console::Reset();
    settings.job.FileToPrint = c.name;
    Open();
    keys.PressExtended(ScanEnd);
    for (uint8_t k : c.typed) keys.Press(k);
    keys.PressExtended(ScanF2);
    RunJobScreen(settings, actions);
    EXPECT_EQ(settings.job.FileToPrint.str(), c.kept);
    EXPECT_EQ(Cells(32, 6, static_cast<int>(c.shown.size()) + 1), c.shown + " ");
  }
}

}  // namespace

#include "print/title_page.h"

namespace {

TEST_F(JobScreenTest, AnAccentTypedInTheTitleIsPrintedOnTheCover) {
  Open();
  for (int i = 0; i < 5; ++i) keys.Press(KeyEnter);  // down to the title
  for (uint8_t k : {0x43, 0x61, 0x66, 0x82}) keys.Press(k);  // "Caf" and e acute
  keys.PressExtended(ScanF2);
  RunJobScreen(settings, actions);
  EXPECT_EQ(settings.job.Title.str(), "Caf\x82");
  EXPECT_EQ(Cells(32, 16, 4), "Caf\x82");
  Job job;  // a job in code page 437, with the form's choices
  job.options = settings.job;
  PrintTitlePage(job);
  // PC-8 is code page 437: the byte of the cell is the printed letter.
  EXPECT_NE(printed.find("\xBA Caf\x82 \xBA"), std::string::npos);
}

}  // namespace
