/*
 * Checks that a drawing written as text reads back as the very same drawing, and that other text
 * is refused. Drawings made by hand cover the fields and awkward numbers, and those JobSides makes
 * from a PCL stream cover real content. Both are compared by ExpectSame, number for number. The
 * last two tests give the readers malformed text, and check that plain lists of numbers survive
 * the trip as well.
 */
#include "render/side_drawing_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "render/job_sides.h"
#include "tests/program_test.h"

namespace render {
namespace {

class SideDrawingTextTest : public ProgramTest {};

// Numbers are compared with EXPECT_EQ and no tolerance, because the text format promises the exact
// double.
void ExpectSame(const SideDrawing& a, const SideDrawing& b) {
  EXPECT_EQ(a.width, b.width);
  EXPECT_EQ(a.height, b.height);
  // The counts are asserted before the loops, which index both drawings alike. A failed assertion
  // leaves only this function, so the calling test goes on.
  ASSERT_EQ(a.runs.size(), b.runs.size());
  for (std::size_t i = 0; i < a.runs.size(); ++i) {
    SCOPED_TRACE("run " + std::to_string(i));
    const TextRun &x = a.runs[i], &y = b.runs[i];
    EXPECT_TRUE(x.face == y.face);
    EXPECT_EQ(x.size, y.size);
    EXPECT_EQ(x.baseline, y.baseline);
    EXPECT_EQ(x.stretch, y.stretch);
    ASSERT_EQ(x.chars.size(), y.chars.size());
    for (std::size_t c = 0; c < x.chars.size(); ++c) {
      EXPECT_EQ(x.chars[c].ch, y.chars[c].ch);
      EXPECT_EQ(x.chars[c].x, y.chars[c].x);
    }
  }
  ASSERT_EQ(a.boxes.size(), b.boxes.size());
  for (std::size_t i = 0; i < a.boxes.size(); ++i) {
    const Box &x = a.boxes[i], &y = b.boxes[i];
    EXPECT_EQ(x.x, y.x);
    EXPECT_EQ(x.y, y.y);
    EXPECT_EQ(x.width, y.width);
    EXPECT_EQ(x.height, y.height);
    EXPECT_EQ(x.gray, y.gray);
  }
}

// Every field, every face, numbers no short decimal holds, and characters
// from a space to the last code point.
TEST_F(SideDrawingTextTest, ADrawingReadsBackExactly) {
  // 612.0000000000001, 1.0 / 3 and 0.1 + 0.2 would change if the writer rounded to a few digits.
  // 1e-300 needs an exponent, and the run without characters checks that a line may end after its
  // stretch.
  SideDrawing side;
  side.width = 792;
  side.height = 612.0000000000001;
  side.runs.push_back({{Family::kMono, false, false}, 10, 72.3, 1, {{U'A', 18}, {U' ', 24.1}}});
  side.runs.push_back({{Family::kSans, true, false}, 12.5, 1.0 / 3, 1, {{U'\u00e9', 400.7}}});
  side.runs.push_back({{Family::kSerif, false, true}, 7, 500, 1, {{U'x', -0.25}}});
  side.runs.push_back({{Family::kMono, true, true}, 10, 90, 1.6667, {{U'\u4e2d', 30}}});
  side.runs.push_back({{Family::kMono, false, false}, 10, 100, 1, {{U'\U0010FFFF', 1e-300}}});
  side.runs.push_back({{Family::kSans, false, false}, 10, 110, 1, {}});
  side.boxes.push_back({395.76, 0, 0.24, 612, 0});
  side.boxes.push_back({10.1, 20.2, 30.3, 0.1 + 0.2, 0.5});
  SideDrawing back;
  ASSERT_TRUE(SideDrawingFromText(SideDrawingText(side), &back)) << SideDrawingText(side);
  ExpectSame(side, back);

  // back still holds the drawing from above, so this also checks that reading replaces the old
  // runs and boxes and does not add to them.
  ASSERT_TRUE(SideDrawingFromText(SideDrawingText(SideDrawing{}), &back));
  ExpectSame(SideDrawing{}, back);
}

// What the interpreter draws of a stream (both halves, bold, proportional
// text, an underline and the rule along the fold) reads back as it was.
TEST_F(SideDrawingTextTest, TheInterpretersSidesReadBackExactly) {
  const std::string pcl =
      "\x1b"
      "E\x1b&l1O\x1b&a0Cleft half\r\n\x1b(s3Bbold\x1b(s0B \x1b&dDunder\x1b&d@\r\n"
      "\x1b&a100Cright half\x1b*c10a2000b0P\f\r"
      "\x1b(s1p12v4148Tproportional sans\f";
  JobSides sides(pcl, paper::Size::kLetter);
  ASSERT_EQ(sides.Count(), 2);
  for (int i = 0; i < sides.Count(); ++i) {
    SCOPED_TRACE("side " + std::to_string(i));
    const SideDrawing side = sides.Side(i);
    EXPECT_FALSE(side.runs.empty()) << SideDrawingText(side);
    SideDrawing back;
    ASSERT_TRUE(SideDrawingFromText(SideDrawingText(side), &back));
    ExpectSame(side, back);
  }
  // Makes sure the stream did draw its rule and underline; without boxes the comparison above
  // would prove nothing about them.
  EXPECT_FALSE(sides.Side(0).boxes.empty());
}

TEST_F(SideDrawingTextTest, WhatIsNoDrawingIsRefusedAndLeavesNone) {
  // Most entries break one rule each: the side line missing, repeated, too short or too long, a
  // number that is not finite, an unknown family or kind, a flag of 2, a bad character code.
  // 1114112 is 0x110000, one past the last code point. In the last entry a good run comes before
  // the bad box, so a reader that kept what it had read so far would be caught.
  const char* const bad[] = {
      "",
      "run m 0 0 10 72 1\n",
      "side 1\n",
      "side 1 2 3\n",
      "side nan 2\n",
      "side 1e999 2\n",
      "side 1 2\nside 1 2\n",
      "side 1 2\nrun x 0 0 10 72 1\n",
      "side 1 2\nrun m 2 0 10 72 1\n",
      "side 1 2\nrun m 0 0 10 72\n",
      "side 1 2\nrun m 0 0 10 72 1 65\n",
      "side 1 2\nrun m 0 0 10 72 1 65 x\n",
      "side 1 2\nrun m 0 0 10 72 1 65.5 3\n",
      "side 1 2\nrun m 0 0 10 72 1 -1 3\n",
      "side 1 2\nrun m 0 0 10 72 1 1114112 3\n",
      "side 1 2\nbox 1 2 3 4\n",
      "side 1 2\nbox 1 2 3 4 5 6\n",
      "side 1 2\nline 1 2\n",
      "side 1 2\nrun m 0 0 10 72 1 65 3\nbox 1 2 3 4 0x1\n",
  };
  for (const char* text : bad) {
    SCOPED_TRACE(text);
    SideDrawing side;
    // A width other than 0 shows that a refusal empties the drawing, even when the text fails at
    // its first word.
    side.width = 5;
    EXPECT_FALSE(SideDrawingFromText(text, &side));
    EXPECT_EQ(side.width, 0);
    EXPECT_TRUE(side.runs.empty());
    EXPECT_TRUE(side.boxes.empty());
  }
}

TEST_F(SideDrawingTextTest, NumbersReadBackExactlyAndNothingElseIsANumber) {
  std::vector<double> values;
  // The list mixes a negative number, one with 17 digits and one with a large exponent, so each
  // form the writer may choose is read back.
  ASSERT_TRUE(NumbersFromText(NumbersText({-1, 0.1 + 0.2, 396.123456789, 1e300}), &values));
  EXPECT_EQ(values, (std::vector<double>{-1, 0.1 + 0.2, 396.123456789, 1e300}));
  // An empty text is a list of no numbers here, while SideDrawingFromText refuses it.
  ASSERT_TRUE(NumbersFromText("", &values));
  EXPECT_TRUE(values.empty());
  for (const char* bad : {"1 x", "1,2", "inf", "2 nan"})
    EXPECT_FALSE(NumbersFromText(bad, &values));
}

}  // namespace
}  // namespace render
