/*
 * Drives the font options screen with scripted keys and checks the cells, the cursor, the beeps
 * and the options left behind. A script without Esc ends in an exception inside the form, so what
 * it last drew can be examined; a script with Esc lets the screen close, so that the final
 * conversion and the restored screen can be checked. Plain functions stand in for saving and
 * loading and leave their records in file-level variables.
 */
#include "screens/font_options_screen.h"

#include <string>
#include <vector>

#include "tests/ui_fixture.h"
#include "screens/job_screen.h"

namespace {

// FormActions holds plain function pointers, which carry no state, so the fakes report through
// these variables.
int configWrites = 0;
int16_t typefaceWritten = -1;
std::vector<std::string> masksLoaded;
std::string softFontFrameRow;

void FakeWriteConfig(const FontOptions& font, const BookletOptions&) {
  ++configWrites;
  typefaceWritten = font.Typeface;
}
void FakeLoadSoftFonts(std::string_view mask, paper::Size) {
  masksLoaded.emplace_back(mask);
  // Read here because the frame is gone once LoadFonts pops the screen; the title's 14 cells start
  // at column 33.
  softFontFrameRow = console::screen().Text(33, 1, 14);
}

class FontOptionsScreenTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    configWrites = 0;
    typefaceWritten = -1;
    masksLoaded.clear();
    actions.writeConfig = FakeWriteConfig;
    actions.loadSoftFonts = FakeLoadSoftFonts;
  }
  FormActions actions;  // the stand-ins the fixture passes the form
  // What the form edits, and what it reads beside.
  FontOptions font;
  BookletOptions booklet;
  PageGeometry geometry;
  // Runs the screen until the script runs out; the level it took stays saved.
  void RunUntilKeysRunOut() {
    // A run that ends by exception skips PopScreen, so the next one starts from an empty stack.
    InitScreenStack();
    // Options read afterwards hold just what was converted before the keys ran out, as the
    // conversion on closing is not reached.
    EXPECT_THROW(ShowFontOptionsScreen(font, booklet, geometry, actions), KeyScriptExhausted);
  }
  void Down(int n) {
    // From field 1, Down(6) reaches the lines per inch, field 7, and Down(8) reaches Wrap, field
    // 9.
    for (int i = 0; i < n; ++i) keys.PressExtended(ScanDown);
  }
};

TEST_F(FontOptionsScreenTest, ShowsTheDefaultsAndTheTypefacePanel) {
  RunUntilKeysRunOut();
  EXPECT_EQ(Cells(30, 2, 20), "DEFAULT FONT OPTIONS");
  const std::vector<std::string> rows = {"TYPEFACE: 0",
                                         "SPACING: 0",
                                         "PITCH: 17",
                                         "HEIGHT: 10",
                                         "ITALICS: 0",
                                         "WEIGHT: 0",
                                         "LINES PER INCH: 9.2",
                                         "(Lines / Pg: 68)",
                                         "MAX CHAR / LINE: 70",
                                         "Wrap? Y",
                                         "ESCAPE CHARACTER: \\",
                                         "Soft Font Location:",
                                         "C:\\FONTS\\*.??L",
                                         "Starting Page Num: 1"};
  for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(FormLeft(5 + int(i)), rows[i]);
  EXPECT_EQ(Cells(15, 22, 49), "Use arrow keys to edit, F1 function keys, F3 Load");
  EXPECT_EQ(Cells(15, 23, 49), "soft fonts, F4 to save default options, ESC Exit.");
  EXPECT_EQ(Cells(40, 4, 20), "[ Valid Selections ]");
  EXPECT_EQ(Panel(5), " 0 = Line Printer");
  // The 15th line on the bottom row shows that the list did not scroll.
  EXPECT_EQ(Panel(19), "24 = University Roman");
  ExpectCursor(15, 5);
  EXPECT_EQ(Attr(15, 5), 0x70);
}

TEST_F(FontOptionsScreenTest, MovesRoundBothEndsAndRedrawsThePanel) {
  // Up from field 1 goes round to field 12, whose panel starts at row 6 and ends with its ninth
  // line at row 14.
  keys.PressExtended(ScanUp);
  RunUntilKeysRunOut();
  ExpectCursor(24, 18);  // Starting Page Num
  EXPECT_EQ(Panel(5), "");
  EXPECT_EQ(Panel(6), "Default is \"1\".  There is no error");
  EXPECT_EQ(Panel(14), "(n-1)/4 = whole number.");
  EXPECT_EQ(Panel(15), "");

  console::Reset();
  keys.PressExtended(ScanUp);
  keys.Press(KeyEnter);
  RunUntilKeysRunOut();
  ExpectCursor(15, 5);
  EXPECT_EQ(Panel(5), " 0 = Line Printer");
}

TEST_F(FontOptionsScreenTest, LeavingLinesPerInchUpdatesTheLinesPerPageAtOnce) {
  Down(6);
  keys.Press(25);  // Ctrl-Y
  keys.Type("6");
  keys.Press(KeyEnter);
  RunUntilKeysRunOut();
  EXPECT_EQ(FormLeft(12), "(Lines / Pg: 44)");
  // Set though the form is still open, because leaving field 7 converts the texts.
  EXPECT_DOUBLE_EQ(font.LinesPerInch, 6.0);
  EXPECT_EQ(Panel(6), "Maximum allowed characters per");
}

TEST_F(FontOptionsScreenTest, ALinesPerInchThatIsNoUsableNumberKeepsTheOldOne) {
  struct Case {
    const char* typed;
    double lpi;
    int lines;
    int beeps;
  };
  // Without a digit, "x" is stripped to "0" and refused like a typed "0"; "." keeps its point but
  // has no digit. "a5" loses its letter, and "12." and ".5" count as decimals.
  const Case cases[] = {
      {"x", 9.2, 68, 1}, {".", 9.2, 68, 1},  {"0", 9.2, 68, 1},
      {"a5", 5, 37, 0},  {"12.", 12, 88, 0}, {".5", 0.5, 3, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    console::Reset();
    keys.tones.clear();
    // The case before may have changed the value that a refused text falls back on.
    font.LinesPerInch = 9.2;
    Down(6);
    keys.Press(25);
    keys.Type(c.typed);
    keys.Press(KeyEnter);
    RunUntilKeysRunOut();
    EXPECT_DOUBLE_EQ(font.LinesPerInch, c.lpi);
    EXPECT_EQ(FormLeft(12), "(Lines / Pg: " + std::to_string(c.lines) + ")");
    EXPECT_EQ(Beeps(), c.beeps);
    if (c.beeps) {
      EXPECT_EQ(FormLeft(11), "LINES PER INCH: 9.2");
    }
  }
}

TEST_F(FontOptionsScreenTest, PresetsSetTheirItemsAndKeepTheRest) {
  struct Case {
    uint8_t scan;
    std::vector<std::string> rows;  // rows 5 to 13
    int16_t pitch, height, maxChars;
    double lpi;
  };
  // Height 14 under F5 and pitch 12 under F6 and F7 come from the starting values below, as those
  // presets leave them alone.
  const Case cases[] = {
      {ScanF5,
       {"TYPEFACE: 0", "SPACING: 0", "PITCH: 17", "HEIGHT: 14", "ITALICS: 0", "WEIGHT: 0",
        "LINES PER INCH: 9.2", "(Lines / Pg: 68)", "MAX CHAR / LINE: 70"},
       17,
       14,
       70,
       9.2},
      {ScanF6,
       {"TYPEFACE: 5", "SPACING: 1", "PITCH: 12", "HEIGHT: 10", "ITALICS: 0", "WEIGHT: 0",
        "LINES PER INCH: 7.2", "(Lines / Pg: 53)", "MAX CHAR / LINE: 63"},
       12,
       10,
       63,
       7.2},
      {ScanF7,
       {"TYPEFACE: 4", "SPACING: 1", "PITCH: 12", "HEIGHT: 10", "ITALICS: 0", "WEIGHT: 0",
        "LINES PER INCH: 7.2", "(Lines / Pg: 53)", "MAX CHAR / LINE: 58"},
       12,
       10,
       58,
       7.2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.scan));
    font = FontOptions{};
    console::Reset();
    // Typeface, italics and weight start at values that no preset sets, so a preset that missed
    // one would show.
    font.Typeface = 11;
    font.Pitch = 12;
    font.Height = 14;
    font.Italics = 1;
    font.Weight = 3;
    font.LinesPerInch = 6;
    font.StartingPageNum = 5;
    keys.PressExtended(c.scan);
    keys.Press(KeyEsc);
    ShowFontOptionsScreen(font, booklet, geometry, actions);
    EXPECT_EQ(font.Pitch, c.pitch);
    EXPECT_EQ(font.Height, c.height);
    EXPECT_EQ(font.MaxCharsPerLine, c.maxChars);
    EXPECT_DOUBLE_EQ(font.LinesPerInch, c.lpi);
    EXPECT_EQ(font.StartingPageNum, 5);

    // Look at the form once more, with the preset's texts in force.
    console::Reset();
    keys.PressExtended(c.scan);
    RunUntilKeysRunOut();
    for (std::size_t i = 0; i < c.rows.size(); ++i) EXPECT_EQ(FormLeft(5 + int(i)), c.rows[i]);
    EXPECT_EQ(FormLeft(18), "Starting Page Num: 5");
  }
}

TEST_F(FontOptionsScreenTest, KeysThatAreNotExitKeysBeepAndChangeNothing) {
  for (uint8_t scan : {ScanF2, ScanF8, ScanF9, ScanF10, ScanPgUp, ScanPgDn})
    keys.PressExtended(scan);
  keys.Press(KeyEsc);
  ShowFontOptionsScreen(font, booklet, geometry, actions);
  EXPECT_EQ(Beeps(), 6);
  EXPECT_EQ(font.Typeface, 0);
  EXPECT_DOUBLE_EQ(font.LinesPerInch, 9.2);
  EXPECT_EQ(LinesPerPage(geometry, font), 68);
}

TEST_F(FontOptionsScreenTest, TextsTurnIntoNumbersAsTheyRead) {
  struct Case {
    const char* text;
    int16_t value;
  };
  // The strip looks just at the front: "-1" loses its sign, while "5a" keeps its letter and reads
  // as 0. ".5" keeps the point, which a whole number may not have.
  const Case cases[] = {{"a5", 5}, {"5a", 0}, {"", 0}, {"-1", 1}, {".5", 0}, {"12", 12}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    FontOptionTexts texts = FontOptionsToTexts(font);
    texts.TypefaceText = c.text;
    texts.StartingPageNumText = c.text;
    EXPECT_TRUE(TextsToFontOptions(texts, font));
    EXPECT_EQ(font.Typeface, c.value);
    EXPECT_EQ(font.StartingPageNum, c.value);
  }
  EXPECT_EQ(StripToNumber("ab"), "0");
  EXPECT_EQ(StripToNumber("x.5y"), ".5y");

  // Numbers wider than their fields are cut at the right: 100 to two characters, "12.0" to three.
  font.Typeface = 100;
  font.LinesPerInch = 12;
  const FontOptionTexts texts = FontOptionsToTexts(font);
  EXPECT_EQ(texts.TypefaceText.view(), "10");
  EXPECT_EQ(texts.LinesPerInchText.view(), "12.");
}

TEST_F(FontOptionsScreenTest, EscapeCharacterAndWrapAreUpperCased) {
  Down(8);
  keys.Type("y");
  keys.Press(KeyEnter);
  keys.Type("e");
  keys.Press(KeyEsc);
  ShowFontOptionsScreen(font, booklet, geometry, actions);
  // Wrap is edited in font itself, EscapeChar through its text, so both ways into font are
  // covered.
  EXPECT_EQ(font.Wrap.view(), "Y");
  EXPECT_EQ(font.EscapeChar.view(), "E");
}

TEST_F(FontOptionsScreenTest, FunctionKeyPanelTakesOneKeyAndGivesTheScreenBack) {
  keys.PressExtended(ScanF1);
  // The script ends while the box waits for its key, so the box is still on the screen.
  RunUntilKeysRunOut();
  EXPECT_EQ(Cells(25, 6, 9), "F1 = HELP");
  EXPECT_EQ(Cells(25, 12, 19), "F7 = HELVETICA MODE");
  EXPECT_EQ(Cells(31, 5, 17), "[ Function Keys ]");

  console::Reset();
  keys.PressExtended(ScanF1);
  keys.PressExtended(ScanRight);  // closes the panel, no other effect
  RunUntilKeysRunOut();
  EXPECT_EQ(FormLeft(5), "TYPEFACE: 0");
  EXPECT_EQ(Panel(5), " 0 = Line Printer");
  // Where the box's title stood: two blank columns beside the panel, then the panel's text with
  // its own leading blank.
  EXPECT_EQ(Cells(31, 5, 19), "   0 = Line Printer");
  ExpectCursor(15, 5);
  EXPECT_EQ(Beeps(), 0);
}

TEST_F(FontOptionsScreenTest, EscKeepsTheChangesAndGivesTheJobFormBackExactly) {
  console::ClrScr();
  DrawJobScreen(DefaultSettings().job);
  console::GotoXY(33, 8);
  const auto before = console::screen().SaveCells();
  keys.Press(25);
  keys.Type("4");
  keys.Press(KeyEsc);
  ShowFontOptionsScreen(font, booklet, geometry, actions);
  EXPECT_EQ(font.Typeface, 4);
  EXPECT_TRUE(console::screen().SaveCells() == before);
  EXPECT_EQ(console::screen().CursorColumn(), 33);
  EXPECT_EQ(console::screen().CursorRow(), 8);
  // Zero means that the level pushed on opening was popped again.
  EXPECT_EQ(ScreenDepth(), 0);
}

TEST_F(FontOptionsScreenTest, F4SavesWhatTheTextsSayAndF3LoadsFromTheMask) {
  keys.Press(25);
  keys.Type("5");
  // F4 comes while the typeface field is still being edited, so 5 can reach the fake just through
  // the conversion before saving.
  keys.PressExtended(ScanF4);
  keys.PressExtended(ScanF3);
  keys.Press(KeyEsc);
  ShowFontOptionsScreen(font, booklet, geometry, actions);
  EXPECT_EQ(configWrites, 1);
  EXPECT_EQ(typefaceWritten, 5);
  EXPECT_EQ(masksLoaded, std::vector<std::string>{"C:\\FONTS\\*.??L"});
  EXPECT_EQ(softFontFrameRow, "[ SOFT FONTS ]");
  EXPECT_EQ(ScreenDepth(), 0);
}

}  // namespace
