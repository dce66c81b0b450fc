// The whole booklet on the test printer: for texts of several lengths, with
// and without SERIES II, every page lands on the right half of the right side
// of the right sheet, and the stack read as folded gives the pages in order.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/keys.h"
#include "render/pcl_interpreter.h"
#include "render/pcl_parser.h"
#include "settings/settings.h"
#include "tests/capture_sink.h"
#include "tests/pcl_printer.h"
#include "tests/run_fixture.h"

namespace {

using testprinter::Half;

struct BookletCase {
  int pages;
  bool seriesII;
};

class BookletTest : public RunTest, public ::testing::WithParamInterface<BookletCase> {
 protected:
  // Prints a text of the given pages (66 lines each, "page P line L").
  void PrintBooklet(int pages, bool seriesII) {
    std::string text;
    for (int p = 1; p <= pages; ++p)
      for (int l = 1; l <= 66; ++l)
        text += "page " + std::to_string(p) + " line " + std::to_string(l) + "\r\n";
    WriteFile("BOOK.TXT", text);
    // To the SERIES II field (seventh), set it, then print.
    for (int i = 0; i < 6; ++i) keys.Press(KeyTab);
    keys.Press(KeyDel);
    keys.Press(seriesII ? 'Y' : 'N');
    keys.PressExtended(ScanF2);
    keys.Press(KeyEnter);
    keys.Press('n');
    keys.Press(' ');
    ASSERT_EQ(Run({"BOOK.TXT"}), 0);
    ASSERT_FALSE(keys.KeysLeft());
  }
};

// What a half of a side must hold: page p's text, or the blank-page note.
void ExpectPage(const std::vector<std::string>& lines, int page, int textPages,
                const std::string& where) {
  ASSERT_GE(lines.size(), 2u) << where;
  // The header line carries the page number at the half's outer edge.
  EXPECT_NE(lines[0].find(std::to_string(page)), std::string::npos) << where << ": " << lines[0];
  if (page <= textPages) {
    ASSERT_EQ(lines.size(), 67u) << where;
    EXPECT_EQ(lines[1], "page " + std::to_string(page) + " line 1") << where;
    EXPECT_EQ(lines[66], "page " + std::to_string(page) + " line 66") << where;
  } else {
    ASSERT_EQ(lines.size(), 2u) << where;
    EXPECT_EQ(lines[1], "This page intentionally left blank.") << where;
  }
}

TEST_P(BookletTest, PagesLandOnTheirHalvesAndTheFoldedStackReadsInOrder) {
  const BookletCase c = GetParam();
  PrintBooklet(c.pages, c.seriesII);
  testprinter::Job job = testprinter::Read(out);
  int total = (c.pages + 3) / 4 * 4;
  int sheets = total / 4;
  ASSERT_EQ(static_cast<int>(job.sides.size()), 2 * sheets);

  std::vector<testprinter::Sheet> stack(static_cast<std::size_t>(sheets));
  for (int s = 1; s <= sheets; ++s) {
    const testprinter::Side& front = job.sides[static_cast<std::size_t>(s - 1)];
    // The back pass goes last sheet first with SERIES II.
    int backIndex = sheets + (c.seriesII ? sheets - s : s - 1);
    const testprinter::Side& back = job.sides[static_cast<std::size_t>(backIndex)];
    for (const testprinter::Side* side : {&front, &back}) {
      EXPECT_TRUE(side->landscape);
      EXPECT_EQ(side->eject, testprinter::Eject::kFormFeed);
      EXPECT_EQ(side->rules.size(), 1u);  // the fold rule
    }
    std::string sheet = "sheet " + std::to_string(s);
    ExpectPage(testprinter::HalfLines(front, Half::kLeft), total - 2 * s + 2, c.pages,
               sheet + " front left");
    ExpectPage(testprinter::HalfLines(front, Half::kRight), 2 * s - 1, c.pages,
               sheet + " front right");
    ExpectPage(testprinter::HalfLines(back, Half::kLeft), 2 * s, c.pages, sheet + " back left");
    ExpectPage(testprinter::HalfLines(back, Half::kRight), total - 2 * s + 1, c.pages,
               sheet + " back right");
    stack[static_cast<std::size_t>(s - 1)] = {&front, &back};
  }

  std::vector<std::vector<std::string>> folded = testprinter::FoldedPages(stack);
  ASSERT_EQ(static_cast<int>(folded.size()), total);
  for (int p = 1; p <= total; ++p)
    ExpectPage(folded[static_cast<std::size_t>(p - 1)], p, c.pages,
               "folded page " + std::to_string(p));
}

INSTANTIATE_TEST_SUITE_P(Lengths, BookletTest,
                         ::testing::Values(BookletCase{1, true}, BookletCase{4, true},
                                           BookletCase{5, true}, BookletCase{6, true},
                                           BookletCase{10, true}, BookletCase{1, false},
                                           BookletCase{5, false}, BookletCase{6, false},
                                           BookletCase{10, false}),
                         [](const auto& info) {
                           return std::to_string(info.param.pages) + "Pages" +
                                  (info.param.seriesII ? "SeriesII" : "NoSeriesII");
                         });

// The booklet options of a run, and what the printed stack must look like.
struct LayoutCase {
  int pages;
  bool seriesII;
  std::vector<std::string> switches;  // on the command line after the file
  int sheetsEach = 0;                 // per signature; 0: one booklet
  bool duplex = false;
  bool a4 = false;
};

std::string CaseName(const LayoutCase& c) {
  std::string name = std::to_string(c.pages) + "Pages" + (c.seriesII ? "SeriesII" : "NoSeriesII");
  for (const std::string& s : c.switches) name += s.substr(1);
  return name;
}

void PrintTo(const LayoutCase& c, std::ostream* os) { *os << CaseName(c); }

class LayoutTest : public RunTest, public ::testing::WithParamInterface<LayoutCase> {
 protected:
  void PrintBooklet(const LayoutCase& c) {
    std::string text;
    for (int p = 1; p <= c.pages; ++p)
      for (int l = 1; l <= 66; ++l)
        text += "page " + std::to_string(p) + " line " + std::to_string(l) + "\r\n";
    WriteFile("BOOK.TXT", text);
    for (int i = 0; i < 6; ++i) keys.Press(KeyTab);
    keys.Press(KeyDel);
    keys.Press(c.seriesII ? 'Y' : 'N');
    keys.PressExtended(ScanF2);
    if (!c.duplex) keys.Press(KeyEnter);  // the duplex unit needs no re-feed
    keys.Press('n');
    keys.Press(' ');
    std::vector<std::string> args = {"BOOK.TXT"};
    args.insert(args.end(), c.switches.begin(), c.switches.end());
    ASSERT_EQ(Run(args), 0);
    ASSERT_FALSE(keys.KeysLeft());
  }
};

// The sides of sheet s (from 1) in the order the printer got them.
testprinter::Sheet SheetOf(const testprinter::Job& job, const LayoutCase& c, int s, int sheets) {
  // Backs go last sheet first with SERIES II. The duplex unit prints whole
  // sheets, outer sheet first onto a face-down stack (SERIES II), inner
  // sheet first onto a face-up one.
  const int late = c.seriesII ? sheets - s : s - 1;
  if (c.duplex) {
    const int at = c.seriesII ? s - 1 : sheets - s;
    return {&job.sides[std::size_t(2 * at)], &job.sides[std::size_t(2 * at + 1)]};
  }
  return {&job.sides[std::size_t(s - 1)], &job.sides[std::size_t(sheets + late)]};
}

TEST_P(LayoutTest, EverySignatureFoldsInOrderAndTheStackReadsOneToN) {
  const LayoutCase c = GetParam();
  PrintBooklet(c);
  const testprinter::Paper paper = c.a4 ? testprinter::Paper::kA4 : testprinter::Paper::kLetter;
  // The printer holds Letter: an A4 job must ask for its paper itself.
  testprinter::Job job = testprinter::Read(out);
  const int fold = c.a4 ? 96 : testprinter::kFoldColumn;
  const int total = (c.pages + 3) / 4 * 4;
  const int sheets = total / 4;
  ASSERT_EQ(static_cast<int>(job.sides.size()), 2 * sheets);
  EXPECT_TRUE(job.problems.empty());

  const int each = c.sheetsEach > 0 ? c.sheetsEach : sheets;
  std::vector<testprinter::Sheet> stack;
  std::vector<std::vector<std::string>> read;
  for (int first = 1; first <= sheets; first += each) {
    const int count = std::min(each, sheets - first + 1);
    std::vector<testprinter::Sheet> signature;
    for (int s = first; s < first + count; ++s) {
      testprinter::Sheet sheet = SheetOf(job, c, s, sheets);
      for (const testprinter::Side* side : {sheet.front, sheet.back}) {
        EXPECT_TRUE(side->landscape);
        EXPECT_EQ(side->paper, paper);
        EXPECT_EQ(side->eject, testprinter::Eject::kFormFeed);
        EXPECT_EQ(side->rules.size(), 1u);
        EXPECT_EQ(side->duplex,
                  c.duplex ? testprinter::Duplex::kShortEdge : testprinter::Duplex::kSimplex);
      }
      // With the duplex unit each back is printed on its own front's sheet.
      EXPECT_FALSE(sheet.front->back);
      EXPECT_EQ(sheet.back->back, c.duplex);
      signature.push_back(sheet);
    }
    // Folded on its own, a signature reads its own pages in order.
    const int firstPage = 4 * (first - 1) + 1;
    std::vector<std::vector<std::string>> folded = testprinter::FoldedPages(signature, fold);
    ASSERT_EQ(static_cast<int>(folded.size()), 4 * count);
    for (int i = 0; i < 4 * count; ++i)
      ExpectPage(
          folded[std::size_t(i)], firstPage + i, c.pages,
          "signature from sheet " + std::to_string(first) + ", its page " + std::to_string(i + 1));
    read.insert(read.end(), folded.begin(), folded.end());
  }
  // The folded signatures stacked in order read 1..N, the blank pages last.
  ASSERT_EQ(static_cast<int>(read.size()), total);
  for (int p = 1; p <= total; ++p)
    ExpectPage(read[std::size_t(p - 1)], p, c.pages, "stacked page " + std::to_string(p));
}

std::vector<LayoutCase> LayoutCases() {
  std::vector<LayoutCase> cases;
  for (bool seriesII : {true, false}) {
    for (int pages : {1, 4, 5, 6, 10}) {
      cases.push_back({pages, seriesII, {"/A"}, 0, false, true});
      cases.push_back({pages, seriesII, {"/B"}, 0, true, false});
    }
    for (int each : {1, 2, 3})
      for (int pages : {5, 12, 23, 40})
        cases.push_back({pages, seriesII, {"/S" + std::to_string(each)}, each, false, false});
    cases.push_back({23, seriesII, {"/A", "/B", "/S2"}, 2, true, true});
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Options, LayoutTest, ::testing::ValuesIn(LayoutCases()),
                         [](const auto& info) { return CaseName(info.param); });

class A4Test : public RunTest {};

// Every character half an em wide: where text stands is all that is looked at.
class HalfEm : public render::Metrics {
 public:
  double Advance(const render::Face&, char32_t) override { return 0.5; }
};

// The sides the PDF renderer draws of a stream, on Letter paper unless the
// stream chooses.
std::vector<render::SideDrawing> DrawSides(std::string_view pcl) {
  HalfEm metrics;
  std::vector<render::SideDrawing> sides;
  render::PclInterpreter interpreter(
      paper::Size::kLetter, metrics,
      [&](const render::SideDrawing& side) { sides.push_back(side); });
  render::PclParser parser(interpreter);
  parser.Feed(pcl);
  interpreter.EndOfData();
  return sides;
}

// Where a run of text begins on a side, in decipoints from the sheet's edge.
double SheetX(int column) {
  return testprinter::LogicalPageOffset(testprinter::Paper::kA4, true) +
         column * 720.0 / testprinter::kGridPitch;
}

TEST_F(A4Test, FoldIsOnTheSheetsCentreAndEachTextBlockOnItsHalf) {
  const double width = testprinter::PhysicalWidth(testprinter::Paper::kA4, true);
  const double column = 720.0 / testprinter::kGridPitch;
  const double block = 80 * column;  // the columns a page's lines are laid out in
  for (bool holePunch : {true, false}) {
    SCOPED_TRACE(holePunch ? "hole punch margin" : "no hole punch margin");
    out.clear();
    CapturePrinter(&out);  // the run before closed the printer at its end
    WriteFile("A.TXT", "left and right\r\n");
    keys.PressExtended(ScanF2);
    keys.Press(KeyEnter);
    keys.Press('n');
    keys.Press(' ');
    std::vector<std::string> args = {"A.TXT", "/A"};
    if (!holePunch) args.push_back("/W");
    ASSERT_EQ(Run(args), 0);
    testprinter::Job job = testprinter::Read(out);
    ASSERT_EQ(job.sides.size(), 2u);
    const testprinter::Side& front = job.sides[0];
    ASSERT_EQ(front.rules.size(), 1u);
    const double foldX =
        testprinter::LogicalPageOffset(testprinter::Paper::kA4, true) + front.rules[0].x;
    EXPECT_NEAR(foldX, width / 2, 0.02 * 720);

    // Page 1 on the right half; the blank page 4 on the left, its header at
    // the block's left edge as every page's.
    std::optional<testprinter::Cell> right = testprinter::Find(front, "left and right");
    ASSERT_TRUE(right.has_value());
    std::optional<testprinter::Cell> left = testprinter::Find(front, "  4");
    ASSERT_TRUE(left.has_value());
    const int inner = holePunch ? 10 : 0;
    EXPECT_EQ(left->column, 5);
    EXPECT_EQ(right->column, 103 + inner);
    // Without the hole punch margin the blocks stand centred on their halves,
    // as near as whole columns allow; with it each inner edge moves 10
    // columns away from the fold.
    const double leftCentre = SheetX(left->column) + block / 2;
    const double rightCentre = SheetX(right->column - inner) + block / 2;
    EXPECT_NEAR(leftCentre, width / 4, column / 2);
    EXPECT_NEAR(rightCentre, 3 * width / 4, column / 2);
    EXPECT_EQ(out.find("\x1b"
                       "E\x1b&l26A\x1b&l1O"),
              0u);

    // The PDF renderer, on the printer's own Letter paper, draws the same
    // stream on A4 with the fold at the sheet's centre.
    std::vector<render::SideDrawing> drawn = DrawSides(out);
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_NEAR(drawn[0].width, 841.89, 0.01);
    ASSERT_EQ(drawn[0].boxes.size(), 1u);
    const render::Box& rule = drawn[0].boxes[0];
    EXPECT_NEAR(rule.x + rule.width / 2, drawn[0].width / 2, 0.02 * 72);
  }
}

TEST_F(A4Test, GeometryFileStillReplacesTheBuiltInGeometry) {
  WriteFile("A4.Dat", "3900 7000\r\n7 80\r\n92 170\r\n7.4\r\n");
  WriteFile("A.TXT", "text\r\n");
  keys.PressExtended(ScanF2);
  keys.Press(KeyEnter);
  keys.Press('n');
  keys.Press(' ');
  ASSERT_EQ(Run({"A.TXT", "/A", "/W"}), 0);
  EXPECT_NE(out.find("\x1b&a3900.0h0V"), std::string::npos);
  EXPECT_NE(out.find("\x1b&ar7.0l80.0M"), std::string::npos);
  EXPECT_NE(out.find("\x1b&ar92.0l170.0M"), std::string::npos);
  EXPECT_EQ(out.find("\x1b"
                     "E\x1b&l26A\x1b&l1O"),
            0u);
}

TEST_F(A4Test, TheJobsTellThePrinterThePaperAndTheDuplexUnit) {
  struct Case {
    std::vector<std::string> switches;
    paper::Size paper;
    bool duplex;
    int jobs;  // the front pass, and the back pass unless the duplex unit did it
  };
  for (const Case& c : std::vector<Case>{{{}, paper::Size::kLetter, false, 2},
                                         {{"/A"}, paper::Size::kA4, false, 2},
                                         {{"/A", "/B"}, paper::Size::kA4, true, 1},
                                         {{"/B", "/L"}, paper::Size::kLetter, true, 1}}) {
    SCOPED_TRACE(c.switches.size());
    out.clear();
    std::vector<printer::JobInfo> jobs;
    CapturePrinter(&out)->jobLog = &jobs;
    WriteFile("A.TXT", "text\r\n");
    keys.PressExtended(ScanF2);
    if (!c.duplex) keys.Press(KeyEnter);
    keys.Press('n');
    keys.Press(' ');
    std::vector<std::string> args = {"A.TXT"};
    args.insert(args.end(), c.switches.begin(), c.switches.end());
    ASSERT_EQ(Run(args), 0);
    ASSERT_EQ(static_cast<int>(jobs.size()), c.jobs);
    for (const printer::JobInfo& job : jobs) {
      EXPECT_EQ(job.paper, c.paper);
      EXPECT_EQ(job.duplex, c.duplex);
    }
  }
}

TEST_F(A4Test, TheCoverMovesWithTheRightHalfAndPrintsOnOneSideWithTheDuplexUnit) {
  WriteFile("A.TXT", "text\r\n");
  keys.PressExtended(ScanF2);
  keys.Press(' ');
  ASSERT_EQ(Run({"A.TXT", "/A", "/B", "Ten", "Chars!"}), 0);
  // "Ten Chars!": the frame at column 78 of 10 an inch (73 on Letter), the
  // credit line from column 104 of 17 an inch (95 on Letter).
  const std::size_t cover = out.find("\x1b&l0S");
  ASSERT_NE(cover, std::string::npos);
  EXPECT_NE(out.find("\x1b&a16r78C", cover), std::string::npos);
  EXPECT_NE(out.find("\x1b&a0r180m100L\r", cover), std::string::npos);
  EXPECT_NE(out.find("\x1b&a62r104C", cover), std::string::npos);
  // Both moved as far as the centre of the right half moved, within half a
  // column.
  auto halfCentre = [](testprinter::Paper paper) {
    return 3 * testprinter::PhysicalWidth(paper, true) / 4 -
           testprinter::LogicalPageOffset(paper, true);
  };
  const double moved =
      halfCentre(testprinter::Paper::kA4) - halfCentre(testprinter::Paper::kLetter);
  EXPECT_NEAR((78 - 73) * 72.0, moved, 72.0 / 2);
  EXPECT_NEAR((104 - 95) * 720.0 / 17, moved, 720.0 / 17 / 2);

  testprinter::Job job = testprinter::Read(out);
  ASSERT_EQ(job.sides.size(), 3u);
  const testprinter::Side& title = job.sides[2];
  EXPECT_EQ(title.duplex, testprinter::Duplex::kSimplex);
  EXPECT_FALSE(title.back);
  EXPECT_TRUE(testprinter::Find(title, "Ten Chars!").has_value());
  EXPECT_EQ(title.eject, testprinter::Eject::kReset);
}
}  // namespace
