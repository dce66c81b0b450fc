#include "print/print_pass.h"

#include "print/page_render.h"
#include "print/page_scan.h"
#include "tests/print_fixture.h"

namespace {

class PrintPassTest : public PrintTest {
 protected:
  // A text of the given number of pages, scanned, pages numbered, stamps off.
  void ScanPages(int pages) {
    jobOptions.NumberPages = "Y";
    jobOptions.FileNameStamp = "N";
    jobOptions.DateStamp = "N";
    DeriveJobFlags();
    std::string text = "p1";
    for (int p = 2; p <= pages; ++p) text += "\fp" + std::to_string(p);
    UseText(text);
    ScanPageStarts();
    out.clear();
  }
  // The pages printed, by the numbers in their headers, and "|" for each
  // form feed.
  std::string PagesPrinted() const {
    std::string seen;
    const std::string margins =
        "\x1b"
        "9\x1b&ar";
    for (std::size_t i = 0; i < out.size(); ++i) {
      if (out[i] == '\f') seen += "|";
      if (out.compare(i, margins.size(), margins) != 0) continue;
      std::size_t header = out.find("M\r", i) + 2;
      std::size_t end = out.find("\r\n", header);
      seen += TrimSpaces(std::string_view(out).substr(header, end - header)) + " ";
      i = end;
    }
    return seen;
  }
};

TEST_F(PrintPassTest, SheetOrderOfBothPasses) {
  struct Case {
    int pages;
    bool front;
    const char* seriesII;
    const char* printed;
  };
  const std::vector<Case> cases = {
      {6, true, "Y", "8 1 |6 3 |"}, {6, false, "Y", "4 5 |2 7 |"}, {6, false, "N", "2 7 |4 5 |"},
      {1, true, "Y", "4 1 |"},      {1, false, "Y", "2 3 |"},      {1, false, "N", "2 3 |"},
      {4, true, "N", "4 1 |"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.pages << " pages, front " << c.front << ", " << c.seriesII);
    ResetAllRecords();
    printRun.escapeByte = '\\';
    jobOptions.SeriesII = c.seriesII;
    ScanPages(c.pages);
    printRun.frontPass = c.front;
    PrintPass();
    EXPECT_EQ(PagesPrinted(), c.printed);
  }
}

TEST_F(PrintPassTest, PrintsEachPageFromItsStart) {
  ScanPages(6);
  PrintPass();
  // Sheet 2 carries page 6 on the left and page 3 on the right.
  std::size_t second = out.find('\f') + 1;
  std::size_t p6 = out.find("p6\r\n", second), p3 = out.find("p3\r\n", second);
  EXPECT_NE(p6, std::string::npos);
  EXPECT_LT(p6, p3);
  EXPECT_EQ(out.find("p4"), std::string::npos);
}

TEST_F(PrintPassTest, ShowsTheBookletPageNumberInOnePlace) {
  ScanPages(6);
  console::ClrScr();
  PrintPass();
  EXPECT_EQ(console::screen().RowText(1).substr(0, 19), "Printing Page:   3 ");
}

TEST_F(PrintPassTest, EscEjectsTheSideOnlyWhenItCameInTheRightHalf) {
  // Front of sheet 1: page 8 (blank, reads no text) left, page 1 right.
  ScanPages(6);
  keys.PressAfterPolls(1, 27);
  PrintPass();
  EXPECT_TRUE(printRun.abortRequested);
  EXPECT_EQ(PagesPrinted(), "8 1 |");

  // Back of sheet 1: page 2 left, page 7 right.
  ResetAllRecords();
  printRun.escapeByte = '\\';
  ScanPages(6);
  printRun.frontPass = false;
  keys.PressAfterPolls(1, 27);
  PrintPass();
  EXPECT_TRUE(printRun.abortRequested);
  EXPECT_EQ(PagesPrinted(), "2 ");
  EXPECT_EQ(out.find('\f'), std::string::npos);
}

}  // namespace
