#include "tests/pcl_printer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// ESC followed by the command text.
std::string E(std::string_view command) { return "\x1b" + std::string(command); }

const std::string kLandscapeJob = E("E") + E("&l1O");
const std::string kPageDefaults =
    E("(10U") + E("(s0P") + E("(s17H") + E("&l5.14C") + E("&l70F") + E("&l5E");

// One booklet page as the program sends it: defaults, margins, a header line
// and an empty line, the line spacing, then the text lines.
std::string BookletHalf(bool left, const std::string& header, const std::vector<std::string>& lines,
                        const std::string& spacing = "5.22",
                        const std::string& defaults = kPageDefaults) {
  std::string s = defaults;
  if (!left) s += E("&a3800.0h0V") + E("*c1.0h7344.0v0P");
  s += E("9") + (left ? E("&ar5.0l85.0M") : E("&ar91.0l171.0M")) + "\r";
  s += header + "\r\n\r\n";
  s += E("&l" + spacing + "C") + E("(0U") + E("(s0p17h10v0s0b0T") + E("(10U");
  for (const std::string& line : lines) s += line + "\r\n";
  return s;
}

std::vector<std::string> NumberedLines(int count) {
  std::vector<std::string> lines;
  for (int i = 1; i <= count; ++i) lines.push_back("line " + std::to_string(i));
  return lines;
}

TEST(PclPrinterTest, BookletSideCarriesBothHalvesAndTheFoldRule) {
  const std::string rightHeader = "File: A.TXT" + std::string(57, ' ') + "  1";
  const std::string rightHeaderSeen = "File: A.TXT" + std::string(59, ' ') + "1";
  std::string stream = kLandscapeJob + E("&l2X");
  stream += BookletHalf(true, "  8", {"eight, first line", "eight, second"});
  stream += BookletHalf(false, rightHeader, {"one, first line"});
  stream += "\f";
  stream += BookletHalf(true, "  6", {"six"}) + BookletHalf(false, "", {"three"});
  stream += "\f" + E("E");

  testprinter::Job job = testprinter::Read(stream);
  ASSERT_EQ(job.sides.size(), 2u);  // the closing reset finds an empty page
  const testprinter::Side& side = job.sides[0];
  EXPECT_TRUE(side.landscape);
  EXPECT_EQ(side.copies, 2);
  EXPECT_EQ(side.eject, testprinter::Eject::kFormFeed);

  EXPECT_EQ(testprinter::HalfText(side, 0, testprinter::Half::kLeft), "8");
  EXPECT_EQ(testprinter::HalfText(side, 0, testprinter::Half::kRight), rightHeaderSeen);
  EXPECT_EQ(testprinter::HalfLines(side, testprinter::Half::kLeft),
            (std::vector<std::string>{"8", "eight, first line", "eight, second"}));
  EXPECT_EQ(testprinter::HalfLines(side, testprinter::Half::kRight),
            (std::vector<std::string>{rightHeaderSeen, "one, first line"}));
  // Text starts at the margins' columns, on row 2 below the header.
  EXPECT_EQ(testprinter::Find(side, "eight, first")->column, 5);
  EXPECT_EQ(testprinter::Find(side, "eight, first")->row, 2);
  EXPECT_EQ(testprinter::Find(side, "one, first")->column, 91);
  EXPECT_EQ(testprinter::Find(side, "File:")->column, 91);
  EXPECT_EQ(testprinter::Rows(side), (std::vector<int>{0, 2, 3}));

  ASSERT_EQ(side.rules.size(), 1u);
  EXPECT_DOUBLE_EQ(side.rules[0].x, 3800);
  EXPECT_DOUBLE_EQ(side.rules[0].y, 0);
  EXPECT_DOUBLE_EQ(side.rules[0].width, 1);
  EXPECT_DOUBLE_EQ(side.rules[0].height, 7344);
  EXPECT_EQ(side.rules[0].pattern, 0);

  EXPECT_EQ(testprinter::HalfLines(job.sides[1], testprinter::Half::kLeft),
            (std::vector<std::string>{"6", "six"}));
  EXPECT_EQ(testprinter::HalfText(job.sides[1], 2, testprinter::Half::kRight), "three");
  EXPECT_TRUE(job.problems.empty());
}

TEST(PclPrinterTest, FoldedStackReadsHalvesInBookletOrder) {
  // Two sheets of eight pages: fronts (8 | 1), (6 | 3); backs (2 | 7), (4 | 5).
  auto side = [&](int left, int right) {
    return BookletHalf(true, "", {"page " + std::to_string(left)}) +
           BookletHalf(false, "", {"page " + std::to_string(right)}) + "\f";
  };
  testprinter::Job job =
      testprinter::Read(kLandscapeJob + side(8, 1) + side(6, 3) + side(2, 7) + side(4, 5));
  ASSERT_EQ(job.sides.size(), 4u);
  std::vector<testprinter::Sheet> stack = {{&job.sides[0], &job.sides[2]},
                                           {&job.sides[1], &job.sides[3]}};
  std::vector<std::vector<std::string>> pages = testprinter::FoldedPages(stack);
  ASSERT_EQ(pages.size(), 8u);
  for (int p = 1; p <= 8; ++p) {
    EXPECT_EQ(pages[p - 1], std::vector<std::string>{"page " + std::to_string(p)});
  }
  // A sheet without its back reads as empty pages where the back would be.
  EXPECT_TRUE(testprinter::FoldedPages({{&job.sides[0], nullptr}})[1].empty());
}

TEST(PclPrinterTest, MarginsClipTextAndCarriageReturnGoesToTheLeftMargin) {
  std::string stream = E("(s17H") + E("&a5l10M") + "\r" + "ABCDEFGHIJ\r\n";
  stream += "x\r\n";                    // CR went to column 5
  stream += E("&a20C") + "beyond\r\n";  // placed past the margin: prints
  stream += E("&a12l3M") + "y\r\n";     // both ignored: not left < right
  stream += E("9") + E("&a2C") + "z" + E("&a+3C") + "w" + E("&a+1R") + "v\f";
  testprinter::Side side = testprinter::Read(stream).sides.at(0);
  EXPECT_EQ(testprinter::TextAt(side, 0), "     ABCDEF");  // columns 5..10 only
  EXPECT_EQ(testprinter::TextAt(side, 1), "     x");
  EXPECT_EQ(testprinter::TextAt(side, 2), std::string(20, ' ') + "beyond");
  EXPECT_EQ(testprinter::TextAt(side, 3), "     y");
  EXPECT_EQ(testprinter::TextAt(side, 4), "  z   w");
  EXPECT_EQ(testprinter::TextAt(side, 5), std::string(7, ' ') + "v");  // relative row
}

TEST(PclPrinterTest, AMarginIsAWholeColumnOfTheHmiInForce) {
  // 5.9 columns is column 5 (17 pitch spaces 0.06 inch); with the HMI at
  // 1/240 inch, 75 steps is 0.3125 inch; the pitch command sets the HMI back
  // for the text.
  std::string stream = E("(s17H") + E("&a5.9L") + "\rA\r\n";
  stream += E("&k0.5H") + E("&a75L") + E("(s17H") + "\rB\f";
  testprinter::Side side = testprinter::Read(stream).sides.at(0);
  EXPECT_DOUBLE_EQ(side.runStarts.at({0, 5}).x, 5 * 43.2);
  const auto b = testprinter::Find(side, "B");
  ASSERT_TRUE(b);
  const testprinter::RunStart& run = side.runStarts.at({b->row, b->column});
  EXPECT_DOUBLE_EQ(run.x, 75 * 3.0);
  EXPECT_DOUBLE_EQ(run.hmi, 43.2);
}

TEST(PclPrinterTest, CombinedSequencesSetRowAndMarginsTogether) {
  // An empty row value is row 0; the parameters apply left to right.
  std::string stream = E("&l1O") + E("(s17H") + "\r\n\r\nthird" + E("&a0r171m91L") + "\r" +
                       "top right" + E("&ar5.0l85.0M") + "\rtop left\f";
  testprinter::Side side = testprinter::Read(stream).sides.at(0);
  EXPECT_EQ(testprinter::TextAt(side, 0), "     top left" + std::string(78, ' ') + "top right");
  EXPECT_EQ(testprinter::TextAt(side, 2), "third");
}

TEST(PclPrinterTest, TextAtAnotherPitchReadsAsOneRun) {
  // The title frame: PC-8 frame bytes at 10 characters per inch, placed by
  // row and column; the 17-pitch grid puts column 73 at 10 cpi in cell 122.
  std::string stream = kLandscapeJob + E("(10U") + E("(s10H") + E("&l6D") + E("&a16r73C") +
                       "\xC9\xCD\xCD\xBB" + E("&a17r73C") + "\xBA  \xBA";
  stream += E("(s17H") + E("&l5.14C") + E("&a0r171m91L") + "\r" + E("&a62r95C") + "Prepared\r\n";
  stream += E("E");
  testprinter::Job job = testprinter::Read(stream);
  ASSERT_EQ(job.sides.size(), 1u);
  const testprinter::Side& side = job.sides[0];
  EXPECT_EQ(side.eject, testprinter::Eject::kReset);
  EXPECT_EQ(testprinter::Find(side, "\xC9\xCD\xCD\xBB")->column, 122);
  EXPECT_EQ(testprinter::HalfText(side, 17, testprinter::Half::kRight), "\xBA  \xBA");
  EXPECT_EQ(testprinter::Find(side, "Prepared")->row, 62);
  EXPECT_EQ(testprinter::Find(side, "Prepared")->column, 95);
}

TEST(PclPrinterTest, AFontsHmiIsRoundedToTheDotAndASetOneIsKept) {
  // Where column 40 lies and how far each character moves, in decipoints
  // (one dot is 2.4).
  struct Case {
    std::string select;
    double hmi;
  } cases[] = {
      {E("(s10H"), 72},                            // 30 dots
      {E("(s12H"), 60},                            // 25 dots
      {E("(s16.67H"), 43.2},                       // 17.996 dots make 18
      {E("(s17H"), 43.2},                          // 17.647 dots make 18, not 1/17 inch
      {E("(s17H") + E("&k7H"), 42},                // 7/120 inch, as given
      {E("(s17H") + E("&k7H") + E("(s3B"), 43.2},  // a font change brings the font's again
      {E("&k7H") + E("(10U"), 72},                 // a symbol set is part of the font
      {E("(s1p10V"), 24},  // proportional: a quarter of 10 points, 10.4 dots
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(&c - cases);  // the case's index
    testprinter::Side side = testprinter::Read(c.select + E("&a40C") + "ab\f").sides.at(0);
    const auto& run = side.runStarts.begin()->second;
    EXPECT_NEAR(run.x, 40 * c.hmi, 1e-6);
    EXPECT_NEAR(run.hmi, c.hmi, 1e-6);
  }
  // Margins are set in columns of the HMI in force.
  testprinter::Side side =
      testprinter::Read(E("(s17H") + E("&a10l20M") + "\r" + std::string(30, 'x') + "\f")
          .sides.at(0);
  EXPECT_NEAR(side.runStarts.begin()->second.x, 432, 1e-6);
  EXPECT_EQ(testprinter::TextAt(side, 0), std::string(10, ' ') + std::string(11, 'x'));
}

TEST(PclPrinterTest, FontSelectionAndUnderlineAreKept) {
  std::string stream =
      E("(s17H") + "ab" + E("(10U") + E("(s0p12h10v1s3b4T") + E("&dD") + "cd" + E("&d@") + "e\f";
  testprinter::Job job = testprinter::Read(stream);
  const testprinter::Side& side = job.sides.at(0);
  EXPECT_EQ(testprinter::TextAt(side, 0), "abcde");  // the pitch change continues the run
  EXPECT_EQ(side.underline.at(0), "  __");
  EXPECT_EQ(job.font.symbolSet, "10U");
  EXPECT_EQ(job.font.pitch, 12);
  EXPECT_EQ(job.font.height, 10);
  EXPECT_EQ(job.font.style, 1);
  EXPECT_EQ(job.font.weight, 3);
  EXPECT_EQ(job.font.typeface, 4);
}

// Where a full booklet page at 9.2 lines per inch ends up. The top margin
// command sent after the text length resets the text length, and on Letter
// the page's last line feed then passes the text area by a hair: the left
// half is ejected alone, the right half lands on a new sheet and the form
// feed that should have printed the side pushes out a blank one.
TEST(PclPrinterTest, LineFeedBelowTheTextAreaEjectsWithPerforationSkip) {
  const std::string kLengthAfterMargin = kPageDefaults;
  const std::string kMarginThenLength =
      E("(10U") + E("(s0P") + E("(s17H") + E("&l5.14C") + E("&l5E") + E("&l70F");
  struct Case {
    const char* name;
    testprinter::Paper paper;
    std::string defaults;
    std::string spacing;
    bool skipOff;
    bool ejects;
  } cases[] = {
      {"9.2 lpi passes by a hair", testprinter::Paper::kLetter, kLengthAfterMargin, "5.22", false,
       true},
      {"page defaults' spacing fits", testprinter::Paper::kLetter, kLengthAfterMargin, "5.14",
       false, false},
      {"text length set last fits", testprinter::Paper::kLetter, kMarginThenLength, "5.22", false,
       false},
      {"perforation skip off", testprinter::Paper::kLetter, kLengthAfterMargin, "5.22", true,
       false},
      {"A4 is shorter", testprinter::Paper::kA4, kLengthAfterMargin, "5.14", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string stream = kLandscapeJob + (c.skipOff ? E("&l0L") : "");
    stream += BookletHalf(true, "  4", NumberedLines(66), c.spacing, c.defaults);
    stream += BookletHalf(false, "  1", NumberedLines(66), c.spacing, c.defaults);
    stream += "\f";
    testprinter::Job job = testprinter::Read(stream, c.paper);
    ASSERT_EQ(job.sides.size(), c.ejects ? 3u : 1u);
    const testprinter::Side& first = job.sides[0];
    EXPECT_EQ(testprinter::HalfText(first, 67, testprinter::Half::kLeft), "line 66");
    if (!c.ejects) {
      EXPECT_EQ(testprinter::HalfText(first, 67, testprinter::Half::kRight), "line 66");
      continue;
    }
    EXPECT_EQ(first.eject, testprinter::Eject::kPerforationSkip);
    EXPECT_TRUE(first.landscape);
    EXPECT_TRUE(testprinter::HalfLines(first, testprinter::Half::kRight).empty());
    // The next side begins at row 0 with what followed the eject.
    const testprinter::Side& second = job.sides[1];
    EXPECT_EQ(testprinter::HalfText(second, 0, testprinter::Half::kRight), "1");
    EXPECT_EQ(testprinter::HalfText(second, 67, testprinter::Half::kRight), "line 66");
    EXPECT_TRUE(testprinter::HalfLines(second, testprinter::Half::kLeft).empty());
    EXPECT_TRUE(testprinter::Rows(job.sides[2]).empty());
  }
}

TEST(PclPrinterTest, ResetEjectsOnlyAMarkedPageAndRestoresDefaults) {
  std::string stream = E("&l1O") + E("&l3X") + E("&l0L") + "A" + E("E") + E("E");
  stream += "B\f\f";  // a form feed always ejects
  stream += E("&l2X") + "C\f" + E("&l5X") + "D" + E("&l1O") + "L";
  testprinter::Job job = testprinter::Read(stream);
  ASSERT_EQ(job.sides.size(), 6u);
  struct Want {
    const char* text;
    bool landscape;
    int copies;
    testprinter::Eject eject;
  } want[] = {
      {"A", true, 3, testprinter::Eject::kReset},
      {"B", false, 1, testprinter::Eject::kFormFeed},
      {"", false, 1, testprinter::Eject::kFormFeed},
      {"C", false, 2, testprinter::Eject::kFormFeed},
      {"D", false, 5, testprinter::Eject::kPageSetup},  // the orientation changed
      {"L", true, 5, testprinter::Eject::kEndOfData},
  };
  for (size_t i = 0; i < job.sides.size(); ++i) {
    SCOPED_TRACE(i);
    // A form feed keeps the column, so later letters stand further right.
    EXPECT_EQ(testprinter::HalfText(job.sides[i], 0, testprinter::Half::kLeft), want[i].text);
    EXPECT_EQ(job.sides[i].landscape, want[i].landscape);
    EXPECT_EQ(job.sides[i].copies, want[i].copies);
    EXPECT_EQ(job.sides[i].eject, want[i].eject);
  }

  // The reset turned perforation skip back on: 61 lines at 6 lpi overflow.
  std::string lines = E("&l0L") + E("E");
  for (int i = 0; i < 61; ++i) lines += "x\r\n";
  EXPECT_EQ(testprinter::Read(lines).sides.at(0).eject, testprinter::Eject::kPerforationSkip);
}

TEST(PclPrinterTest, PageSizeAndDuplexCommandsLayOutTheSheets) {
  // A4, then duplex short-edge: sides pair up front and back; simplex again
  // closes the page and starts a new sheet; a reset goes back to simplex.
  std::string stream = E("E") + E("&l26A") + E("&l1O") + E("&l2S");
  stream += "F1\fB1\fF2\fB2\f" + E("&l0S") + "C\f" + E("&l2S") + "F3" + E("&l0S") + "D\f";
  stream += E("&l2S") + "F4\f" + E("E") + E("&l2A") + "L\f";
  testprinter::Job job = testprinter::Read(stream);
  using testprinter::Duplex;
  struct Want {
    const char* text;
    testprinter::Paper paper;
    Duplex duplex;
    bool back;
    testprinter::Eject eject;
  } want[] = {
      {"F1", testprinter::Paper::kA4, Duplex::kShortEdge, false, testprinter::Eject::kFormFeed},
      {"B1", testprinter::Paper::kA4, Duplex::kShortEdge, true, testprinter::Eject::kFormFeed},
      {"F2", testprinter::Paper::kA4, Duplex::kShortEdge, false, testprinter::Eject::kFormFeed},
      {"B2", testprinter::Paper::kA4, Duplex::kShortEdge, true, testprinter::Eject::kFormFeed},
      {"C", testprinter::Paper::kA4, Duplex::kSimplex, false, testprinter::Eject::kFormFeed},
      {"F3", testprinter::Paper::kA4, Duplex::kShortEdge, false, testprinter::Eject::kPageSetup},
      {"D", testprinter::Paper::kA4, Duplex::kSimplex, false, testprinter::Eject::kFormFeed},
      {"F4", testprinter::Paper::kA4, Duplex::kShortEdge, false, testprinter::Eject::kFormFeed},
      {"L", testprinter::Paper::kLetter, Duplex::kSimplex, false, testprinter::Eject::kFormFeed},
  };
  ASSERT_EQ(job.sides.size(), std::size(want));
  EXPECT_TRUE(job.problems.empty());
  for (size_t i = 0; i < job.sides.size(); ++i) {
    SCOPED_TRACE(want[i].text);
    const testprinter::Side& side = job.sides[i];
    EXPECT_TRUE(testprinter::Find(side, want[i].text).has_value());
    EXPECT_EQ(side.paper, want[i].paper);
    EXPECT_EQ(side.duplex, want[i].duplex);
    EXPECT_EQ(side.back, want[i].back);
    EXPECT_EQ(side.eject, want[i].eject);
  }
  // The paper command sets the logical page: text reaches A4's wider edge
  // (11.30 inches against 10.60, at 0.06 inch a character).
  const std::string line = E("&l1O") + E("(s17H") + std::string(195, 'x') + "\f";
  EXPECT_EQ(testprinter::TextAt(testprinter::Read(E("&l26A") + line).sides.at(0), 0).size(), 188u);
  EXPECT_EQ(testprinter::TextAt(testprinter::Read(E("&l2A") + line).sides.at(0), 0).size(), 176u);
  EXPECT_NEAR(testprinter::PhysicalWidth(testprinter::Paper::kA4, true) -
                  2 * testprinter::LogicalPageOffset(testprinter::Paper::kA4, true),
              8133.6, 3);
}

TEST(PclPrinterTest, FontDownloadDataIsSkippedAndRecorded) {
  // Font data is binary: it may hold ESC, form feeds and text.
  const std::string header =
      "\x1b"
      "E\f"
      "HEADER";
  const std::string glyph =
      "\f\x1b"
      "9x";
  std::string stream = E("*c2D") + E(")s9W") + header + E("*c65E") + E("(s4W") + glyph + E("*c5F") +
                       E("*c3D") + E(")s9W") + header + "OK" + E("E");
  testprinter::Job job = testprinter::Read(stream);
  ASSERT_EQ(job.sides.size(), 1u);
  EXPECT_EQ(testprinter::TextAt(job.sides[0], 0), "OK");
  ASSERT_EQ(job.fonts.size(), 1u);  // font 3 was temporary: the reset dropped it
  EXPECT_EQ(job.fonts[0].id, 2);
  EXPECT_EQ(job.fonts[0].headerBytes, 9);
  EXPECT_EQ(job.fonts[0].characters, 1);
  EXPECT_TRUE(job.fonts[0].permanent);
  EXPECT_TRUE(job.problems.empty());

  EXPECT_TRUE(testprinter::Read(E("*c0F") + stream + E("*c0F")).fonts.empty());
  // A count longer than the stream takes what there is.
  testprinter::Job cut = testprinter::Read(E("*c7D") + E(")s500W") + "abc");
  EXPECT_TRUE(cut.sides.empty());
  EXPECT_EQ(cut.fonts.at(0).headerBytes, 3);
}

TEST(PclPrinterTest, BadSequencesAreReportedAndTheRestStillPrints) {
  struct Case {
    std::string bytes;
    std::string problem;
    std::string row0;
  } cases[] = {
      {"ab\x1b", "truncated ESC", "ab"},
      {"ab" + E("&l5"), "truncated ESC &l5", "ab"},
      {"ab" + E("&l5") + "\rX", "malformed ESC &l5", "Xb"},  // CR is data again
      {E("\x01") + "ab", "malformed ESC 1", "ab"},
      {E("&110F") + "ab", "unknown ESC &110F", "ab"},  // no group letter
      {E("&l7Q") + "ab", "unknown ESC &l7Q", "ab"},
      {E("Z") + "ab", "unknown ESC Z", "ab"},
      {E("&a3.5.5C") + "ab", "malformed ESC &a3.5", ".5Cab"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.problem);
    testprinter::Job job = testprinter::Read(c.bytes);
    ASSERT_EQ(job.problems.size(), 1u);
    EXPECT_EQ(job.problems[0], c.problem);
    ASSERT_EQ(job.sides.size(), 1u);
    EXPECT_EQ(testprinter::TextAt(job.sides[0], 0), c.row0);
  }
  // Values out of range are ignored or bounded, never trusted.
  testprinter::Job job = testprinter::Read(E("&l99999999999999999999X") + E("&l0X") + E("*b-5W") +
                                           E("&k0H") + "a" + E("&a-99999999999R") + "b\f");
  EXPECT_EQ(job.sides.at(0).copies, 999);
}

TEST(PclPrinterTest, ArbitraryBytesNeverCrash) {
  // Streams rich in escape bytes, digits and command letters.
  const std::string alphabet = "\x1b\x1b&(*)s9lacdkEWXHVRCLMPF0123456789.+-\r\n\f \xC9";
  uint32_t seed = 12345;
  for (int n = 0; n < 3000; ++n) {
    std::string bytes;
    for (int i = 0; i < 120; ++i) {
      seed = seed * 1664525u + 1013904223u;
      // Every third stream takes any byte at all.
      bytes += n % 3 ? alphabet[(seed >> 16) % alphabet.size()] : static_cast<char>(seed >> 24);
    }
    testprinter::Job job =
        testprinter::Read(bytes, n % 2 ? testprinter::Paper::kA4 : testprinter::Paper::kLetter);
    for (const testprinter::Side& side : job.sides) {
      for (int row : testprinter::Rows(side))
        EXPECT_LT(testprinter::TextAt(side, row).size(), 400u);
    }
  }
}

}  // namespace
