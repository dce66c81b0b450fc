/*
 * Runs PrintTitlePage on the fixture's job and compares what reaches out, the printer bytes, and
 * the simulated console. Titles are either set in the options beforehand or typed through queued
 * keys, which have to be queued before the call. Frame rows are mostly picked out of the bytes
 * with FrameRow; one test instead has the output laid out as a printed side, to see where the
 * frame really lands.
 */
#include "print/title_page.h"

#include "platform/keys.h"
#include "print/printer_output.h"
#include "tests/pcl_printer.h"
#include "tests/print_fixture.h"

namespace {

// Kept apart from the text after it: in a literal such as "\x1bE" the E would be read as another
// hex digit.
const std::string E = "\x1b";
const char TL = '\xc9', TR = '\xbb', BL = '\xc8', BR = '\xbc', H = '\xcd', V = '\xba';

class TitlePageTest : public PrintTest {
 protected:
  // The characters sent after the cursor move to row, as far as the next ESC.
  std::string FrameRow(int row, int* col = nullptr) const {
    // The closing r ends the row number, so row 1 cannot match row 16. The digits between it and
    // the C are the column; without such a move col is left as it was.
    std::string move = E + "&a" + std::to_string(row) + "r";
    std::size_t at = out.find(move);
    if (at == std::string::npos) return "<none>";
    std::size_t c = out.find('C', at);
    if (col) *col = std::stoi(out.substr(at + move.size(), c - at - move.size()));
    return out.substr(c + 1, out.find('\x1b', c) - c - 1);
  }
};

TEST_F(TitlePageTest, GivenTitleIsPrintedWithoutAQuestion) {
  job.options.Title = "0123456789";
  // Without the centre rule the output begins with the symbol set, so the whole stream can be
  // compared. Column 73 is (55 - (10 + 4)) / 2 + 53 = 20 + 53.
  job.options.CenterLine = "N";
  job.derived.dateStampText = "21 Dec 2026";
  PrintTitlePage(job);
  const std::string bar = TL + std::string(12, H) + TR;
  const std::string gap = V + std::string(12, ' ') + V;
  EXPECT_EQ(out, E + "(10U" + E + "&110F" + E + "(s0p10H" + E + "&l6D" +  //
                     E + "&a16r73C" + bar + E + "&a17r73C" + gap +        //
                     E + "&a18r73C" + V + " 0123456789 " + V +            //
                     E + "&a19r73C" + gap + E + "&a20r73C" + BL + std::string(12, H) + BR + E +
                     "(s17H" + E + "&l5.14C" + E + "&l70F" + E + "&l5E" +  //
                     E + "&a0r171m91L\r" + E + "&a62r95C" +                //
                     CenterText("Prepared by QUIRETTE -- 21 Dec 2026", 80) + "\r\n");
  EXPECT_EQ(console::screen().RowText(1), std::string(80, ' '));
}

TEST_F(TitlePageTest, FrameStandsWholeOnTheRightHalfAfterAProportionalFace) {
  // The back pass ended in a proportional face (a text's "\\T4S1 "), whose
  // HMI would put the frame's columns left of the fold.
  job.options.Title = "A Title";
  // Goes to the same output ahead of the cover, so the frame is laid out with this font still in
  // force.
  SendGroup(E + "E" + E + "&l1O" + E + "(10U" + E + "(s1p17h10v0s0b4T" + "text\r\n");
  PrintTitlePage(job);
  // From here on job is the printed result and hides the fixture's job.
  testprinter::Job job = testprinter::Read(out);
  ASSERT_EQ(job.sides.size(), 1u);
  const testprinter::Side& side = job.sides[0];
  const std::string bar = TL + std::string(9, H) + TR;
  std::optional<testprinter::Cell> top = testprinter::Find(side, bar);
  ASSERT_TRUE(top.has_value());
  EXPECT_GT(top->column, testprinter::kFoldColumn);
  EXPECT_EQ(testprinter::Find(side, V + std::string(" A Title ") + V)->column, top->column);
  EXPECT_EQ(testprinter::Find(side, BL + std::string(9, H) + BR)->column, top->column);
  // Column 75 at 10 pitch: 7.5 inches into the logical page.
  EXPECT_NEAR(side.runStarts.at({top->row, top->column}).x, 75 * 72, 1e-6);
  // The cover sets spacing and pitch but sends no typeface, so 0 replaces the 1 sent above and 4
  // remains.
  EXPECT_EQ(job.font.spacing, 0);
  EXPECT_EQ(job.font.typeface, 4);  // the rest of the font stays
}

TEST_F(TitlePageTest, FrameFitsTheTitleAtEveryLength) {
  struct Case {
    int length, col;
  };
  // Above 51 characters the half turns negative and is cut toward zero: for 60, (55 - 64) / 2 =
  // -4, and 53 - 4 = 49.
  for (Case c : {Case{40, 58}, Case{60, 49}, Case{80, 39}}) {
    SCOPED_TRACE(c.length);
    ResetJobSettings();
    job.run = {};
    job.options.Title = std::string(static_cast<std::size_t>(c.length), 't');
    // FrameRow takes the first match, which would otherwise be the previous title's frame.
    out.clear();
    PrintTitlePage(job);
    int col = 0;
    const std::size_t width = static_cast<std::size_t>(c.length) + 4;
    EXPECT_EQ(FrameRow(16, &col), TL + std::string(width - 2, H) + TR);
    EXPECT_EQ(col, c.col);
    EXPECT_EQ(FrameRow(17).size(), width);
    EXPECT_EQ(FrameRow(18).size(), width);
    EXPECT_EQ(FrameRow(20), BL + std::string(width - 2, H) + BR);
  }
}

TEST_F(TitlePageTest, RuleComesFirstWhenTheCentreLineIsOn) {
  job.options.Title = "T";
  PrintTitlePage(job);
  // Searching backwards from position 0 can match only at the very start, so 0 means that out
  // begins with the rule.
  EXPECT_EQ(out.rfind(E + "&a3800.0h0V" + E + "*c1.0h7344.0v0P" + E + "(10U", 0), 0u);
}

TEST_F(TitlePageTest, AnswerOtherThanYesPrintsNothing) {
  for (int variant = 0; variant < 3; ++variant) {
    SCOPED_TRACE(variant);
    ResetJobSettings();
    job.run = {};
    // Puts the cursor back at the top, so that each question is written on row 1.
    console::Reset();
    if (variant == 0) keys.Press('n');
    if (variant == 1) keys.Press(KeyEnter);
    if (variant == 2) keys.PressExtended(ScanF1);
    out.clear();
    PrintTitlePage(job);
    EXPECT_EQ(out, "");
    EXPECT_FALSE(keys.KeysLeft());
    EXPECT_FALSE(console::KeyPressed());
    // The question fills 32 columns; an echoed key would stand in column 33 and is left out.
    EXPECT_EQ(console::screen().RowText(1).substr(0, 32), "Do you want a title page? (Y/N) ");
  }
  EXPECT_EQ(console::screen().WhereY(), 2);
}

TEST_F(TitlePageTest, TypedTitleIsAskedForAndPrinted) {
  keys.Press('y');
  keys.Type("My Book");
  keys.Press(KeyEnter);
  PrintTitlePage(job);
  EXPECT_EQ(job.options.Title.str(), "My Book");
  EXPECT_EQ(console::screen().RowText(1).substr(0, 24), "Max length 40 characters");
  // The typed title overwrites the first 7 of the 40 underscores.
  EXPECT_EQ(console::screen().RowText(2).substr(0, 40), "My Book" + std::string(33, '_'));
  EXPECT_EQ(FrameRow(18), V + std::string(" My Book ") + V);
}

// Y followed by a bare Enter is still a yes: the frame closes around two blanks, at column (55 -
// 4) / 2 + 53 = 78.
TEST_F(TitlePageTest, EmptyTypedTitleStillPrintsAnEmptyFrame) {
  keys.Press('Y');
  keys.Press(KeyEnter);
  PrintTitlePage(job);
  int col = 0;
  EXPECT_EQ(FrameRow(16, &col), TL + std::string(2, H) + TR);
  EXPECT_EQ(col, 78);
  EXPECT_EQ(FrameRow(17), V + std::string(2, ' ') + V);
}

}  // namespace

namespace {

TEST_F(TitlePageTest, ATypedTitleTakesTheCharactersATerminalTypes) {
  keys.Press('y');
  keys.Type("Caf");
  keys.Press(0x82);            // e acute
  keys.PressExtended(0xF8);    // the degree sign, a cell the key codes share
  keys.PressExtended(ScanF1);  // a key, no character
  keys.Press(KeyEnter);
  PrintTitlePage(job);
  // One byte for each character cell; F1 adds none.
  EXPECT_EQ(job.options.Title.str(), "Caf\x82\xF8");
  EXPECT_EQ(FrameRow(18), V + std::string(" Caf\x82\xF8 ") + V);
}

}  // namespace
