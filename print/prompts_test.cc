/*
 * Checks the re-feed and completion screens by drawing them on the test console and reading rows
 * and colour attributes back. The fixture supplies the job and the key queue; each test sets the
 * run fields that select a wording, calls one screen function and compares the cells. The
 * completion screen ends by reading a key, so its tests queue one before the call.
 */
#include "print/prompts.h"

#include "print/completion_text.h"
#include "tests/print_fixture.h"

namespace {

class PromptsTest : public PrintTest {
 protected:
  void SetUp() override {
    PrintTest::SetUp();
    // The re-feed screen clears and fills whatever window is current, so the window must be
    // narrowed before it is called.
    console::Window(8, 1, 80, 25);
  }
  // Row text of the window (columns 8 to 80), trailing blanks removed.
  static std::string Row(int row) {
    std::string text = console::screen().Text(8, row, 73);
    // On a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the result is an
    // empty string.
    return text.substr(0, text.find_last_not_of(' ') + 1);
  }
};

TEST_F(PromptsTest, RefeedScreenForTwoSheetsWithoutSeriesII) {
  job.run.sheetCount = 2;
  job.derived.seriesIIOn = false;
  // Without the clearing at the start of the screen, row 1 would begin with this text.
  console::Write("old text");
  ShowRefeedInstructions(job);
  const std::vector<std::string> rows = {
      "Now wait until the printer finishes.  It will have printed",
      "the first and last pages, third and second to last, etc.  A",
      "total  of  2  sheets  should  have  been  printed.   When",
      "all printing has ceased, take the paper EXACTLY as it lies in",
      "in the out tray, INVERT IT END FOR END and place it back in the",
      "paper tray.  The order and alignment should be correct.",
      "",
      "When you are ready to start again, press the <ENTER> key",
      "or \"Esc\" to abort.",
      "",
  };
  for (int r = 1; r <= static_cast<int>(rows.size()); ++r) EXPECT_EQ(Row(r), rows[r - 1]) << r;
  // The count and the word sheets stand out in yellow.
  const Screen& s = console::screen();
  // "total  of  " takes 11 cells, columns 8 to 18; the yellow "2" and "  sheets  " take the next
  // 11, columns 19 to 29, and grey resumes at 30.
  EXPECT_EQ(s.At(8 + 10, 3).attr, 0x07);
  for (int col = 8 + 11; col < 8 + 22; ++col) EXPECT_EQ(s.At(col, 3).attr, 0x0E) << col;
  EXPECT_EQ(s.At(8 + 22, 3).attr, 0x07);
  EXPECT_EQ(s.TextAttr(), 0x07);
}

TEST_F(PromptsTest, RefeedScreenForOneSheetWithSeriesII) {
  job.run.sheetCount = 1;
  job.derived.seriesIIOn = true;
  ShowRefeedInstructions(job);
  // The singular carries one blank after it, the plural two.
  EXPECT_EQ(Row(3), "total  of  1  sheet should  have  been  printed.   When");
  EXPECT_EQ(Row(5), "in the out tray and, WITHOUT TURNING OR ROTATING, place it back");
  EXPECT_EQ(Row(6), "in the paper tray.  The order and alignment should be correct.");
  EXPECT_FALSE(keys.KeysLeft());
}

TEST_F(PromptsTest, RefeedScreenWithSignaturesSaysTheFrontsOfEachSignaturePrinted) {
  job.run.sheetCount = 3;
  // Any count above 1 selects the signature wording on row 2.
  job.run.signatureCount = 2;
  ShowRefeedInstructions(job);
  EXPECT_EQ(Row(1), "Now wait until the printer finishes.  It will have printed");
  EXPECT_EQ(Row(2), "the front sides of each signature, one after the other.  A");
  EXPECT_EQ(Row(3), "total  of  3  sheets  should  have  been  printed.   When");
}

TEST_F(PromptsTest, CompletionScreenRepeatsTheReplacedCharactersNote) {
  const struct {
    int32_t replaced;
    const char* note;  // on the row below the three empty ones
  } cases[] = {{0, ""},
               {1, "1 character prints as a close form or ?"},
               {12, "12 characters print as a close form or ?"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.replaced);
    job.run.replacedChars = c.replaced;
    keys.Press(' ');
    // Undoes the window from SetUp, so that the text reaches column 8 only if the screen sets its
    // own window.
    console::Window(1, 1, 80, 25);
    ShowCompletionScreen(job);
    EXPECT_EQ(ReplacedCharactersNote(job), c.note);
    // With N completion lines, rows N + 1 to N + 3 are empty and the note falls on N + 4; this
    // holds only while no output place is shown before it.
    EXPECT_EQ(Row(static_cast<int>(CompletionLines(job).size()) + 4), c.note);
  }
}

TEST_F(PromptsTest, CompletionScreenWaitsForAWholeKeyPress) {
  keys.PressExtended(59);  // F1: both of its bytes are consumed
  console::Window(1, 1, 80, 25);
  ShowCompletionScreen(job);
  const std::vector<std::string> lines = CompletionLines(job);
  ASSERT_FALSE(lines.empty());
  for (int r = 1; r <= static_cast<int>(lines.size()); ++r) EXPECT_EQ(Row(r), lines[r - 1]) << r;
  EXPECT_EQ(console::screen().Text(1, 1, 7), std::string(7, ' '));
  // A second byte left unread would show up here as a waiting key.
  EXPECT_FALSE(console::KeyPressed());
  const Screen& s = console::screen();
  EXPECT_EQ(s.WindowLeft(), 1);
  EXPECT_EQ(s.WindowRight(), 80);
  EXPECT_EQ(s.WindowTop(), 1);
  EXPECT_EQ(s.WindowBottom(), 25);
}

}  // namespace
