/*
 * Checks the completion text word for word, line breaks included. The case tables give a Run,
 * which LinesFor turns into a job with a filled sheet table and a captured printer that carries
 * the output name; the lines CompletionLines returns are then compared. The cases of a test share
 * one job, so LinesFor sets everything a Run describes anew each time. One test instead calls
 * SignatureLines directly over a sweep of sizes and checks the width and the last range.
 */
#include "print/completion_text.h"

#include "print/page_scan.h"
#include "tests/print_fixture.h"

namespace {

class CompletionTextTest : public PrintTest {
 protected:
  // The case tables fill this by position, so the order of the fields matters; where comes last
  // and has a default, so that paper cases can leave it out.
  struct Run {
    bool duplex, seriesII, cover;
    // Four pages go on a sheet, so 20 pages are 5 sheets. A sheetsEach of 0 means one booklet
    // without signatures.
    int sheetsEach, pages;
    const char* where = "";  // the output file; empty: a printer
  };
  std::vector<std::string> LinesFor(const Run& run) {
    job.options.FileToPrint = "story.txt";
    job.booklet.Duplex = run.duplex;
    job.derived.seriesIIOn = run.seriesII;
    job.run.coverPrinted = run.cover;
    job.booklet.SignatureSheets = static_cast<int16_t>(run.sheetsEach);
    job.run.pageCounter = static_cast<int16_t>(run.pages);
    // Has to follow the page count and signature size, which the table is built from; the sheet
    // and signature counts the text quotes are not set here by hand.
    FillSheetTable(job);
    CapturePrinter(&out)->Info().where = run.where;
    return CompletionLines(job);
  }
};

// Covers the four pairs of duplex and seriesII: the stack is turned when both are set or both are
// clear, and taken as it lies otherwise.
TEST_F(CompletionTextTest, TheStackIsTurnedOrTakenAsItLiesAsThePaperPathLeftIt) {
  struct Case {
    const char* name;
    Run run;
    std::vector<std::string> lines;
  };
  // The breaks follow from the wrap width of 68: the first line has 63 characters, and "pages"
  // with its blank would make 69.
  const Case cases[] = {
      {"duplex unit, face down",
       {true, true, false, 0, 16},
       {"OK, you're all done.  Turn the whole stack over: the sheet with",
        "pages 16 and 1 then lies face up on top.",
        "Staple on the middle line and fold in half.  Odd numbered pages",
        "should be on the right and even on the left."}},
      {"duplex unit, face up, a cover",
       {true, false, true, 0, 16},
       {"OK, you're all done.  Take the stack as it lies: the sheet with",
        "pages 16 and 1 is face up on top, under the cover.",
        "Staple on the middle line and fold in half.  Odd numbered pages",
        "should be on the right and even on the left.",
        "Fold the cover with its title outside and put it around the booklet",
        "before you staple or sew."}},
      {"two passes, SERIES II",
       {false, true, false, 0, 12},
       {"OK, you're all done.  Take the stack as it lies: the sheet with",
        "pages 12 and 1 is face up on top.",
        "Staple on the middle line and fold in half.  Odd numbered pages",
        "should be on the right and even on the left."}},
      {"two passes, turned end for end, a cover",
       {false, false, true, 0, 16},
       {"OK, you're all done.  Turn the whole stack over: the sheet with",
        "pages 16 and 1 then lies face up on top, the cover at the bottom.",
        "Staple on the middle line and fold in half.  Odd numbered pages",
        "should be on the right and even on the left.",
        "Fold the cover with its title outside and put it around the booklet",
        "before you staple or sew."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(LinesFor(c.run), c.lines);
  }
}

// The runs take the different branches of SignatureLines: two signatures, more than four with an
// equal and with a short last one, and signatures of a single sheet.
TEST_F(CompletionTextTest, SignaturesAreNamedSheetBySheetFromTheTop) {
  struct Case {
    Run run;
    std::vector<std::string> fold;  // the lines after the first two
  };
  const Case cases[] = {
      {{true, true, true, 3, 20},
       {"The booklet is in 2 signatures of 3 sheets (the last of 2 sheets).",
        "Counting from the top, fold sheets 1-3 together, then sheets 4-5;",
        "lay the folded signatures on each other, the first on top, and",
        "staple or sew along the folds.",
        "Fold the cover with its title outside and put it around the booklet",
        "before you staple or sew."}},
      {{false, true, false, 2, 40},
       {"The booklet is in 5 signatures of 2 sheets.",
        "Counting from the top, fold sheets 1-2 together, then sheets 3-4,",
        "and so on, 2 sheets at a time, up to sheets 9-10; lay the folded",
        "signatures on each other, the first on top, and staple or sew along", "the folds."}},
      {{false, true, false, 4, 600},
       {"The booklet is in 38 signatures of 4 sheets (the last of 2 sheets).",
        "Counting from the top, fold sheets 1-4 together, then sheets 5-8,",
        "and so on, 4 sheets at a time, up to sheets 145-148, then the last,",
        "sheets 149-150; lay the folded signatures on each other, the first",
        "on top, and staple or sew along the folds."}},
      {{false, false, false, 1, 12},
       {"The booklet is in 3 signatures of 1 sheet.",
        "Counting from the top, fold each sheet in half on its own; lay the",
        "folded sheets on each other, the first on top, and staple or sew", "along the folds."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.run.pages);
    std::vector<std::string> lines = LinesFor(c.run);
    // The range below skips two lines, so they must be there. A failure here leaves the whole
    // test, not just this case.
    ASSERT_GT(lines.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 2, lines.end()), c.fold);
  }
}

TEST_F(CompletionTextTest, SignatureLinesFitTheScreenForTwoToFortySignatures) {
  for (int each = 1; each <= 40; ++each) {
    // The stack is capped at 150 sheets, so thick signatures get fewer counts: with 40 sheets each
    // only 2 and 3 are tried.
    for (int signatures = 2; signatures <= 40 && signatures * each <= 150; ++signatures) {
      for (int last = 1; last <= each; ++last) {
        const int sheets = (signatures - 1) * each + last;
        const std::vector<std::string> lines = SignatureLines(signatures, each, sheets);
        SCOPED_TRACE(lines[0]);
        // Looser than the wrap width of 68: the bound here comes from the window, which has 73
        // columns.
        for (const std::string& line : lines) EXPECT_LE(line.size(), 72u) << line;
        // The fold ends on the last sheet of the stack.
        std::string all;
        // Joined with blanks because the phrase looked for may be broken across two lines.
        for (const std::string& line : lines) all += line + " ";
        // Signatures of one sheet are described without sheet numbers, so there is no range to
        // find.
        if (each > 1) {
          // The dash or word before the number and the semicolon after it tie the match to the
          // whole number that ends the list: 150 is looked for as "-150; lay", which 50 could not
          // satisfy.
          const std::string lastRange =
              (last == 1 ? "sheet " : "-") + std::to_string(sheets) + "; lay";
          EXPECT_NE(all.find(lastRange), std::string::npos) << all;
        }
      }
    }
  }
}

TEST_F(CompletionTextTest, AFileOrAPdfSaysWhatItHoldsAndHowToPrintIt) {
  struct Case {
    const char* name;
    Run run;
    std::vector<std::string> lines;
  };
  // 16 pages are 4 sheets, so the fronts are PDF pages 1-4, the backs 5-8 and the cover 9, which
  // the second command prints along with the backs. The command lines keep their two leading
  // blanks, which wrapping would remove. The two-pass PCL command names story.txt, the text
  // LinesFor sets, and not the output file.
  const Case cases[] = {
      {"PDF, two passes, a cover",
       {false, true, true, 0, 16, "/tmp/story.pdf"},
       {"OK, you're all done.  The PDF holds one page per sheet side: pages",
        "1-4 the fronts, 5-8 the backs, and page 9 the cover.  Print the",
        "fronts, put the stack back, then the rest:",
        "  lp -o sides=one-sided -P 1-4 /tmp/story.pdf",
        "  (the stack back into the paper tray as it lies, not turned)",
        "  lp -o sides=one-sided -P 5-9 /tmp/story.pdf"}},
      {"PDF, two passes, turned",
       {false, false, false, 0, 24, "/tmp/story.pdf"},
       {"OK, you're all done.  The PDF holds one page per sheet side: pages",
        "1-6 the fronts, 7-12 the backs.  Print the fronts, put the stack",
        "back, then the rest:", "  lp -o sides=one-sided -P 1-6 /tmp/story.pdf",
        "  (the stack turned end for end, back into the paper tray)",
        "  lp -o sides=one-sided -P 7-12 /tmp/story.pdf"}},
      {"PDF, duplex unit, a name with a blank and a quote",
       {true, true, true, 0, 16, "/tmp/Bob's story.pdf"},
       {"OK, you're all done.  The PDF holds one page per sheet side: pages",
        "1-8 the sheets, front and back, and page 9 the cover.  Print it on",
        "both sides, bound on the short edge:",
        "  lp -o sides=two-sided-short-edge '/tmp/Bob'\\''s story.pdf'"}},
      {"PCL file, two passes",
       {false, true, true, 0, 16, "/tmp/lpt1.pcl"},
       {"OK, you're all done.  The file holds both passes as one job, the",
        "fronts and then the backs: sent whole, the backs would print on",
        "fresh paper.  Print pass by pass through a command, each pass a job",
        "of its own, and put the stack back between them:",
        "  QUIRETTE_LPT1='|lp -o raw' quirette story.txt",
        "or keep a file per pass as README and \"man quirette\" show."}},
      {"PCL file, duplex unit",
       {true, false, false, 0, 16, "/tmp/lpt1.pcl"},
       {"OK, you're all done.  The file holds the booklet as one job for a",
        "printer with a duplex unit:", "  lp -o raw /tmp/lpt1.pcl"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(LinesFor(c.run), c.lines);
  }
}

}  // namespace
