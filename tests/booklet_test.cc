// The whole booklet on the test printer: for texts of several lengths, with
// and without SERIES II, every page lands on the right half of the right side
// of the right sheet, and the stack read as folded gives the pages in order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/pcl_printer.h"
#include "tests/run_fixture.h"
#include "platform/keys.h"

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

}  // namespace
