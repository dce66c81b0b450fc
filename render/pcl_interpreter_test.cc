#include "render/pcl_interpreter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace render {
namespace {

// Every character half an em wide, so proportional text is easy to follow.
class HalfEm : public Metrics {
 public:
  double Advance(const Face&, char32_t) override { return 0.5; }
};

struct Printed {
  std::vector<SideDrawing> sides;
  std::vector<std::string> notes;
};

Printed Print(std::string_view pcl, paper::Size paper = paper::Size::kLetter) {
  HalfEm metrics;
  Printed out;
  PclInterpreter interpreter(paper, metrics,
                             [&](const SideDrawing& side) { out.sides.push_back(side); });
  PclParser parser(interpreter);
  parser.Feed(pcl);
  interpreter.EndOfData();
  out.notes = interpreter.notes();
  return out;
}

std::u32string Text(const SideDrawing& side) {
  std::u32string s;
  for (const TextRun& run : side.runs)
    for (const PlacedChar& c : run.chars) s += c.ch;
  return s;
}

// A column at 17 pitch: 300/17 dots rounded to 18, in points.
constexpr double kColumn17 = 18 * 72.0 / 300;

// The program's job header and page defaults, then the left margin of a
// right half: column 91 at 17 characters per inch.
constexpr char kRightHalf[] =
    "\033E\x1b&l1O\x1b&l0L\x1b(10U\x1b(s0P\x1b(s17H\x1b&l5.14C\x1b&l70F\x1b&l5E"
    "\0339\x1b&ar91.0l171.0M\r";

TEST(PclInterpreterTest, LandscapeSidesAtThePaperSizeWithTheLogicalPageInset) {
  Printed letter = Print(std::string(kRightHalf) + "Ab\f");
  ASSERT_EQ(letter.sides.size(), 1u);
  const SideDrawing& side = letter.sides[0];
  EXPECT_FLOAT_EQ(side.width, 792);
  EXPECT_FLOAT_EQ(side.height, 612);
  ASSERT_EQ(side.runs.size(), 1u);
  const TextRun& run = side.runs[0];
  // 0.2 inch of unprintable edge, then 91 columns of 0.06 inch.
  EXPECT_NEAR(run.chars[0].x, 14.4 + 91 * kColumn17, 1e-3);
  EXPECT_NEAR(run.chars[1].x - run.chars[0].x, kColumn17, 1e-4);
  // Five lines of 5.14/48 inch of top margin, the baseline 3/4 of a line below.
  EXPECT_NEAR(run.baseline, (5 + 0.75) * 5.14 * 1.5, 1e-3);
  EXPECT_NEAR(run.size, kColumn17 / 0.6, 1e-4);  // Courier's 0.6 em fills the column
  EXPECT_EQ(run.face, (Face{Family::kMono, false, false}));

  Printed a4 = Print("\x1b&l26A" + std::string(kRightHalf) + "x\f");
  ASSERT_EQ(a4.sides.size(), 1u);
  EXPECT_NEAR(a4.sides[0].width, 841.89, 0.01);
  EXPECT_NEAR(a4.sides[0].height, 595.28, 0.01);
  EXPECT_EQ(Print(std::string(kRightHalf) + "x\f", paper::Size::kA4).sides[0].width,
            a4.sides[0].width);
}

TEST(PclInterpreterTest, WhenSidesComeOut) {
  // A form feed always prints a side; a reset only a marked one; copies
  // repeat each side.
  EXPECT_EQ(Print("\f\f").sides.size(), 2u);
  EXPECT_EQ(Print("\033E\033Ex\033E\033E").sides.size(), 1u);
  EXPECT_EQ(Print("\x1b&l3Xa\fb\f").sides.size(), 6u);
  EXPECT_EQ(Print("text with no end").sides.size(), 1u);
  // Orientation and paper changes put out a marked side first.
  EXPECT_EQ(Print("x\x1b&l1Oy").sides.size(), 2u);
  Printed sizes = Print("x\x1b&l26Ay\x1b&l2A");
  ASSERT_EQ(sizes.sides.size(), 2u);
  EXPECT_FLOAT_EQ(sizes.sides[0].height, 792);
  EXPECT_NEAR(sizes.sides[1].height, 841.89, 0.01);
}

TEST(PclInterpreterTest, TextIsCutAtTheRightMargin) {
  // Columns 91 to 95: five characters fit.
  std::string pcl = std::string(kRightHalf) + "\x1b&a91l95M\r" + "abcdefgh\r\nij";
  Printed p = Print(pcl);
  EXPECT_EQ(Text(p.sides[0]), U"abcdeij");
  // With end-of-line wrap on, the rest goes to the next line.
  Printed wrapped = Print(std::string(kRightHalf) + "\x1b&a91l95M\r\x1b&s0Cabcdefgh");
  EXPECT_EQ(Text(wrapped.sides[0]), U"abcdefgh");
  EXPECT_GT(wrapped.sides[0].runs.back().baseline, wrapped.sides[0].runs.front().baseline);
}

TEST(PclInterpreterTest, CursorMotion) {
  Printed p = Print(std::string(kRightHalf) + "a\tb\bc\r\n\x1b&a16r73Cd\x1b&a+2Ce\x1b&a720h0Vf");
  const SideDrawing& side = p.sides[0];
  auto find = [&](char32_t ch) {
    for (const TextRun& run : side.runs)
      for (const PlacedChar& c : run.chars)
        if (c.ch == ch) return std::pair<double, double>(c.x, run.baseline);
    return std::pair<double, double>(-1, -1);
  };
  const double col = kColumn17, line = 5.14 * 1.5, top = 5 * line, edge = 14.4;
  EXPECT_NEAR(find('b').first, edge + 99 * col, 1e-3);  // tab stops every 8 from the margin
  EXPECT_NEAR(find('c').first, find('b').first, 1e-3);  // backspace overprints
  EXPECT_NEAR(find('d').first, edge + 73 * col, 1e-3);
  EXPECT_NEAR(find('d').second, top + 16.75 * line, 1e-3);
  EXPECT_NEAR(find('e').first, edge + 76 * col, 1e-3);
  EXPECT_NEAR(find('f').first, edge + 72, 1e-3);
  EXPECT_NEAR(find('f').second, top, 1e-3);
}

TEST(PclInterpreterTest, FontsFromTheSelection) {
  struct Case {
    std::string select;
    Face face;
    double size;
  } cases[] = {
      {"\x1b(s0p10h12v0s0b3T", {Family::kMono, false, false}, 12},
      {"\x1b(s0p17h10v1s3b0T", {Family::kMono, true, true}, kColumn17 / 0.6},
      {"\x1b(s1p10v0s0b4T", {Family::kSans, false, false}, 10},
      {"\x1b(s1p12v1s3b5T", {Family::kSerif, true, true}, 12},
      // Fixed spacing wins over a proportional typeface.
      {"\x1b(s0p12h10v0s0b5T", {Family::kMono, false, false}, 10},
  };
  for (const Case& c : cases) {
    Printed p = Print(c.select + "x");
    ASSERT_EQ(p.sides.size(), 1u) << c.select;
    EXPECT_EQ(p.sides[0].runs[0].face, c.face) << c.select;
    EXPECT_NEAR(p.sides[0].runs[0].size, c.size, 1e-4) << c.select;
  }
  // Proportional text moves by the font's own widths: half an em here.
  Printed p = Print("\x1b(s1p20v4Tab");
  EXPECT_NEAR(p.sides[0].runs[0].chars[1].x - p.sides[0].runs[0].chars[0].x, 10, 1e-4);
}

TEST(PclInterpreterTest, TheHmiOfAFontIsRoundedToTheDotAndASetOneKept) {
  // Column 50 and the step from one character to the next, in dots.
  struct Case {
    std::string select;
    double dots;
  } cases[] = {
      {"\x1b(s0p10H", 30},
      {"\x1b(s0p12H", 25},
      {"\x1b(s0p16.67H", 18},  // 17.996 dots
      {"\x1b(s0p17H", 18},     // 17.647 dots
      {"\x1b(s0p17H\x1b&k7.2H", 18.0},
      {"\x1b(s0p17H\x1b&k7H", 17.5},  // 7/120 inch, kept unrounded
      {"\x1b&k7H\x1b(s10H", 30},      // a new font brings its own again
      {"\x1b&k7H\x1b(s3B", 30},       // any characteristic does
      {"\x1b(s1p10v4T", 21},          // proportional: its space, 0.5 em of 10 points
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.select);
    Printed p = Print(c.select + "\x1b&a50Cxy");
    ASSERT_EQ(p.sides.size(), 1u);
    const std::vector<PlacedChar>& chars = p.sides[0].runs[0].chars;
    const double dot = 72.0 / 300;
    EXPECT_NEAR(chars[0].x - 18, 50 * c.dots * dot, 1e-3);
    if (c.select.find("s1p") == std::string::npos) {
      EXPECT_NEAR(chars[1].x - chars[0].x, c.dots * dot, 1e-4);
    }
  }
  // Margins in columns count the rounded HMI as well; a proportional space
  // moves by a set HMI.
  Printed p = Print("\x1b(s17H\x1b&a10L\rx\x1b(s1p10v4T\x1b&k12H y");
  const double x = p.sides[0].runs.front().chars[0].x;
  EXPECT_NEAR(x - 18, 10 * kColumn17, 1e-3);
  EXPECT_NEAR(p.sides[0].runs.back().chars.back().x - x, kColumn17 + 7.2, 1e-3);
}

TEST(PclInterpreterTest, SymbolSets) {
  // PC-8: the title frame's corner and line; ASCII has no upper half;
  // Windows Latin 1 has its quotes.
  EXPECT_EQ(Text(Print("\x1b(10U\xc9\xcd\xbb\x82").sides[0]), U"\u2554\u2550\u2557\u00e9");
  EXPECT_EQ(Text(Print("\x1b(0Ua\xc9"
                       "b")
                     .sides[0]),
            U"ab");
  EXPECT_EQ(Text(Print("\x1b(19U\x93\xe9\x94").sides[0]), U"\u201c\u00e9\u201d");
  // Selecting the default font is no symbol set.
  EXPECT_EQ(Text(Print("\x1b(10U\x1b(3@\xc9").sides[0]), U"\u2554");
}

TEST(PclInterpreterTest, AResetBringsBackEveryDefaultButThePaper) {
  const std::string changes =
      "\x1b&l1O\x1b&l3X\x1b&l2S\x1b&l8D\x1b&l9E\x1b&a20L\x1b&k12H\x1b&k2G\x1b&s0C"
      "\x1b&f0S\x1b&u600D\x1b(19U\x1b(s1p14v1s3b4T\x1b&dD\x1b*c50h50V";
  Printed plain = Print("\x1b&l26Ax\tx\ny");
  Printed reset = Print("\x1b&l26A" + changes + "z\033Ex\tx\ny");
  ASSERT_EQ(plain.sides.size(), 1u);
  ASSERT_EQ(reset.sides.size(), 4u);  // three copies of the side before the reset
  const SideDrawing& a = plain.sides[0];
  const SideDrawing& b = reset.sides[3];
  EXPECT_EQ(b.width, a.width);
  EXPECT_EQ(b.height, a.height);
  ASSERT_EQ(b.runs.size(), a.runs.size());
  for (size_t i = 0; i < a.runs.size(); ++i) {
    EXPECT_EQ(b.runs[i].face, a.runs[i].face);
    EXPECT_EQ(b.runs[i].size, a.runs[i].size);
    EXPECT_EQ(b.runs[i].baseline, a.runs[i].baseline);
    ASSERT_EQ(b.runs[i].chars.size(), a.runs[i].chars.size());
    for (size_t j = 0; j < a.runs[i].chars.size(); ++j)
      EXPECT_EQ(b.runs[i].chars[j].x, a.runs[i].chars[j].x);
  }
  EXPECT_TRUE(b.boxes.empty());
}

TEST(PclInterpreterTest, RulesAndUnderline) {
  Printed p = Print(std::string(kRightHalf) + "\x1b&a3800.0h0V\x1b*c1.0h7344.0v0P" +
                    "\x1b&a91C\x1b&dDab\x1b&d@c");
  const SideDrawing& side = p.sides[0];
  ASSERT_EQ(side.boxes.size(), 2u);
  const Box& rule = side.boxes[0];
  EXPECT_NEAR(rule.x, 14.4 + 380, 1e-3);
  EXPECT_NEAR(rule.y, 5 * 5.14 * 1.5, 1e-3);
  EXPECT_NEAR(rule.width, 0.1, 1e-4);
  // The rule runs to the foot of the page and no further.
  EXPECT_NEAR(rule.y + rule.height, 612, 1e-3);
  const Box& underline = side.boxes[1];
  EXPECT_NEAR(underline.x, 14.4 + 91 * kColumn17, 1e-3);
  EXPECT_NEAR(underline.width, 2 * kColumn17, 1e-3);  // "ab", not "c"
}

// An underlined line at the foot of the page: its underline stops at the
// foot, as a rule does, however close to it the line stands.
TEST(PclInterpreterTest, AnUnderlineAtTheFootStopsThere) {
  int underlined = 0;
  for (int decipoints = 5600; decipoints <= 5760; decipoints += 5) {
    Printed p = Print(std::string(kRightHalf) + "\x1b&a" + std::to_string(decipoints) +
                      "V\x1b&dDab\x1b&d@\f");
    ASSERT_EQ(p.sides.size(), 1u) << decipoints;
    for (const Box& box : p.sides[0].boxes) {
      EXPECT_GT(box.height, 0) << decipoints;
      EXPECT_LE(box.y + box.height, 612 + 1e-9) << decipoints;
      ++underlined;
    }
  }
  EXPECT_GT(underlined, 20);  // the lines above the foot keep theirs
}

TEST(PclInterpreterTest, SoftFontsAreNotedOnceAndTheirDataSkipped) {
  std::string font = "\x1b*c5D\x1b)s4WHEAD\x1b*c65E\x1b(s3Wabc\x1b*c5F";
  Printed p = Print(font + font + "\x1b(5Xtext");
  EXPECT_EQ(Text(p.sides[0]), U"text");
  EXPECT_EQ(p.notes.size(), 1u);
  EXPECT_TRUE(Print("plain").notes.empty());
}

TEST(PclInterpreterTest, DuplexIsRecorded) {
  HalfEm metrics;
  PclInterpreter interpreter(paper::Size::kLetter, metrics, [](const SideDrawing&) {});
  PclParser parser(interpreter);
  EXPECT_FALSE(interpreter.duplex());
  parser.Feed("\x1b&l2S");
  EXPECT_TRUE(interpreter.duplex());
  parser.Feed("\x1b&l0S");
  EXPECT_FALSE(interpreter.duplex());
}

}  // namespace
}  // namespace render

namespace render {
namespace {

TEST(PclInterpreterTest, TheUtf8SymbolSetReadsCharactersWholeByTheirWidth) {
  // a, a wide character, b; e and a combining acute, x; a character cut short.
  Printed out = Print(std::string(kRightHalf) +
                      "\x1b(18Na\xE4\xB8\xAD"
                      "be\xCC\x81x\xE4\xB8y\f");
  ASSERT_EQ(out.sides.size(), 1u);
  EXPECT_EQ(Text(out.sides[0]), U"a\u4E2Dbe\u0301x\uFFFDy");
  std::vector<double> x;
  for (const TextRun& run : out.sides[0].runs)
    for (const PlacedChar& c : run.chars) x.push_back(c.x);
  const double column = x[1] - x[0];
  EXPECT_NEAR(x[2] - x[1], 2 * column, 1e-6);  // the wide character takes two
  EXPECT_NEAR(x[4], x[5], 1e-6);               // the mark none: over the e
  EXPECT_NEAR(x[5] - x[3], column, 1e-6);
  // The wide character is drawn as wide as its two columns, but never more
  // than twice its own width (it is half an em here).
  for (const TextRun& run : out.sides[0].runs) {
    const bool wide = run.chars[0].ch == U'\u4E2D';
    EXPECT_NEAR(run.stretch, wide ? std::min(2 * column / (0.5 * run.size), 2.0) : 1, 1e-6);
  }
}

}  // namespace
}  // namespace render
