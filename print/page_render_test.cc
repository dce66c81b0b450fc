#include "print/page_render.h"

#include "print/page_scan.h"
#include "tests/pcl_printer.h"
#include "tests/print_fixture.h"

namespace {

const std::string E = "\x1b";
const std::string kDefaults =
    E + "(10U" + E + "(s0P" + E + "(s17H" + E + "&l5.14C" + E + "&l70F" + E + "&l5E";
const std::string kDefaultFont =
    E + "&d@" + E + "&l5.22C" + E + "(0U" + E + "(s0p17h10v0s0b0T" + E + "(10U";

class PageRenderTest : public PrintTest {
 protected:
  // Scans text with the job texts given, then leaves the file at its start.
  void Prepare(std::string_view text) {
    DeriveFlags();
    UseText(text);
    ScanPageStarts(job, nullptr);
    job.text.Seek(0);
    out.clear();
  }
  void SetJob(const char* number, const char* file, const char* date, const char* punch) {
    job.options.NumberPages = number;
    job.options.FileNameStamp = file;
    job.options.DateStamp = date;
    job.options.HolePunchMargin = punch;
  }
};

TEST_F(PageRenderTest, LeftPageBytes) {
  SetJob("Y", "Y", "N", "N");
  job.options.FileToPrint = "REPORT.TXT";
  Prepare("one\r\ntwo\r\n");
  RenderPage(job, 1, true, reader, nullptr);
  EXPECT_EQ(out, kDefaults + E + "9" + E + "&ar5.0l85.0M\r" + "  1" + std::string(15, ' ') +
                     "File: REPORT.TXT" + std::string(14, ' ') + "\r\n\r\n" + kDefaultFont +
                     "one\r\ntwo\r\n");
  EXPECT_EQ(job.run.lineCounter, 4);
}

TEST_F(PageRenderTest, RightPageBytesWithRuleAndHolePunchMargin) {
  SetJob("N", "N", "Y", "Y");
  job.options.CenterLine = "Y";
  job.derived.dateStampText = "Monday";
  Prepare("one\r\n");
  RenderPage(job, 1, false, reader, nullptr);
  EXPECT_EQ(out, kDefaults + E + "&a3800.0h0V" + E + "*c1.0h7344.0v0P" + E + "9" + E +
                     "&ar101.0l171.0M\r" + std::string(27, ' ') + "Monday" + std::string(26, ' ') +
                     "\r\n\r\n" + kDefaultFont + "one\r\n");

  out.clear();
  job.text.Seek(0);
  job.options.CenterLine = "N";
  RenderPage(job, 1, true, reader, nullptr);
  const std::string margins = E + "9" + E + "&ar5.0l75.0M\r";
  EXPECT_EQ(out.substr(kDefaults.size(), margins.size()), margins);
}

// A half of the i-th sheet from the outside of its signature moves i times
// the creep toward the fold: its left margin in 1/240 inch steps (the HMI set
// to one step for that command, then back by the page's pitch), the left
// half's right margin by whole columns, as far as the text or further.
TEST_F(PageRenderTest, CreepMovesTheHalvesOfInnerSheetsTowardTheFold) {
  const std::string moved = E + "&k0.5H" + E + "&a";
  const std::string back = "L" + E + "(s17H\r";
  struct Case {
    double creep;
    int sheet, signatureSheets;
    const char* punch;
    std::string left, right;  // the margins group of each half
  };
  const Case cases[] = {
      {0, 3, 0, "Y", E + "9" + E + "&ar5.0l75.0M\r", E + "9" + E + "&ar101.0l171.0M\r"},
      {0.01, 1, 0, "Y", E + "9" + E + "&ar5.0l75.0M\r", E + "9" + E + "&ar101.0l171.0M\r"},
      // Columns of 0.06 inch: 5 columns + 0.02 inch is 76.8 steps of 1/240
      // inch; 101 columns - 0.02 inch 1449.6.
      {0.01, 3, 0, "Y", E + "9" + E + "&ar76.0M" + moved + "77" + back,
       E + "9" + E + "&ar171.0M" + moved + "1450" + back},
      // The outer sheet of the second signature of two sheets: as the first.
      {0.01, 3, 2, "Y", E + "9" + E + "&ar5.0l75.0M\r", E + "9" + E + "&ar101.0l171.0M\r"},
      {0.02, 7, 5, "Y", E + "9" + E + "&ar76.0M" + moved + "77" + back,
       E + "9" + E + "&ar171.0M" + moved + "1450" + back},
      // Never past the fold at 3800 decipoints: 5.2778 inch, 0.118 inch from
      // the left half's text and 0.183 from the right half's without the
      // hole punch margin.
      {0.02, 40, 0, "N", E + "9" + E + "&ar87.0M" + moved + "100" + back,
       E + "9" + E + "&ar171.0M" + moved + "1267" + back},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.creep) + " sheet " + std::to_string(c.sheet));
    SetJob("N", "N", "N", c.punch);
    job.options.CenterLine = "N";
    job.booklet.creep = c.creep;
    job.booklet.SignatureSheets = static_cast<int16_t>(c.signatureSheets);
    job.run.currentSheet = static_cast<int16_t>(c.sheet);
    Prepare("one\r\n");
    RenderPage(job, 1, true, reader, nullptr);
    EXPECT_EQ(out.substr(kDefaults.size(), c.left.size()), c.left);
    EXPECT_EQ(out.substr(kDefaults.size() + c.left.size()),
              std::string(48, ' ') + "\r\n\r\n" + kDefaultFont + "one\r\n");
    out.clear();
    job.text.Seek(0);
    RenderPage(job, 1, false, reader, nullptr);
    EXPECT_EQ(out.substr(kDefaults.size(), c.right.size()), c.right);
  }
}

TEST_F(PageRenderTest, HeaderLines) {
  struct Case {
    const char *number, *file, *date;
    int page, start;
    bool left;
    std::string header;
  };
  const std::string file = "File: A.TXT";
  const std::vector<Case> cases = {
      {"N", "N", "N", 1, 1, true, std::string(48, ' ')},
      {"N", "N", "N", 1, 1, false, std::string(59, ' ')},
      {"Y", "N", "N", 1, 5, true, "  5" + std::string(45, ' ')},
      {"Y", "N", "N", 1000, 1, true, "1000" + std::string(44, ' ')},
      {"Y", "N", "N", 1, -12344, true, "-1234" + std::string(43, ' ')},
      {"Y", "Y", "Y", 2, 1, false,
       file + std::string(16, ' ') + "Mon" + std::string(29, ' ') + std::string(9, ' ') + "  2"},
      {"Y", "Y", "Y", 3, 1, true,
       "  3" + std::string(15, ' ') + file + std::string(19, ' ') + "Mon"},
  };
  job.options.FileToPrint = "A.TXT";
  job.derived.dateStampText = "Mon";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.header);
    SetJob(c.number, c.file, c.date, "N");
    DeriveFlags();
    job.font.StartingPageNum = static_cast<int16_t>(c.start);
    out.clear();
    WritePageHeader(job, c.page, c.left);
    EXPECT_EQ(out, c.header + "\r\n\r\n");
  }
  // A long name is cut with the whole line at 80 characters, and the date
  // stamp keeps the last columns, a blank apart from the name.
  SetJob("Y", "Y", "Y", "N");
  DeriveFlags();
  job.options.FileToPrint = std::string(80, 'n');
  out.clear();
  WritePageHeader(job, 1, true);
  EXPECT_EQ(out, "  1" + std::string(15, ' ') + "File: " + std::string(52, 'n') + " Mon\r\n\r\n");
}

// Every stamp combination on both halves, with and without the hole-punch
// margin (71 or 81 print columns, of which a line holds 80): a stamp line
// that would pass the last column moves its date stamp left to end there.
TEST_F(PageRenderTest, StampLineFitsItsHalf) {
  auto sp = [](int n) { return std::string(n, ' '); };
  const std::string f = "File: REPORT.TXT";
  const std::string d = "December 22, 2026     0502";
  struct Case {
    const char *number, *file, *date, *punch;
    bool left;
    std::string header;
  };
  const Case cases[] = {
      {"N", "N", "N", "N", true, sp(48)},
      {"N", "N", "N", "Y", true, sp(48)},
      {"Y", "N", "N", "N", true, "  1" + sp(45)},
      {"Y", "N", "N", "Y", true, "  1" + sp(45)},
      {"N", "Y", "N", "N", true, sp(18) + f + sp(14)},
      {"N", "Y", "N", "Y", true, sp(18) + f + sp(14)},
      {"N", "N", "Y", "N", true, sp(48) + d},
      {"N", "N", "Y", "Y", true, sp(45) + d},
      {"Y", "Y", "N", "N", true, "  1" + sp(15) + f + sp(14)},
      {"Y", "Y", "N", "Y", true, "  1" + sp(15) + f + sp(14)},
      {"Y", "N", "Y", "N", true, "  1" + sp(45) + d},
      {"Y", "N", "Y", "Y", true, "  1" + sp(42) + d},
      {"N", "Y", "Y", "N", true, sp(18) + f + sp(14) + d},
      {"N", "Y", "Y", "Y", true, sp(18) + f + sp(11) + d},
      {"Y", "Y", "Y", "N", true, "  1" + sp(15) + f + sp(14) + d},
      {"Y", "Y", "Y", "Y", true, "  1" + sp(15) + f + sp(11) + d},
      // A right half's stamps fit in 71 columns: nothing moves.
      {"N", "N", "N", "N", false, sp(59)},
      {"N", "N", "N", "Y", false, sp(59)},
      {"Y", "N", "N", "N", false, sp(68) + "  1"},
      {"Y", "N", "N", "Y", false, sp(68) + "  1"},
      {"N", "Y", "N", "N", false, f + sp(43)},
      {"N", "Y", "N", "Y", false, f + sp(43)},
      {"N", "N", "Y", "N", false, sp(27) + d + sp(6)},
      {"N", "N", "Y", "Y", false, sp(27) + d + sp(6)},
      {"Y", "Y", "N", "N", false, f + sp(43) + sp(9) + "  1"},
      {"Y", "Y", "N", "Y", false, f + sp(43) + sp(9) + "  1"},
      {"Y", "N", "Y", "N", false, sp(27) + d + sp(6) + sp(9) + "  1"},
      {"Y", "N", "Y", "Y", false, sp(27) + d + sp(6) + sp(9) + "  1"},
      {"N", "Y", "Y", "N", false, f + sp(11) + d + sp(6)},
      {"N", "Y", "Y", "Y", false, f + sp(11) + d + sp(6)},
      {"Y", "Y", "Y", "N", false, f + sp(11) + d + sp(6) + sp(9) + "  1"},
      {"Y", "Y", "Y", "Y", false, f + sp(11) + d + sp(6) + sp(9) + "  1"},
  };
  job.options.FileToPrint = "REPORT.TXT";
  job.derived.dateStampText = d;
  job.font.StartingPageNum = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.left ? "left" : "right") + " number " + c.number + " file " +
                 c.file + " date " + c.date + " punch " + c.punch);
    SetJob(c.number, c.file, c.date, c.punch);
    DeriveFlags();
    out.clear();
    WritePageHeader(job, 1, c.left);
    EXPECT_EQ(out, c.header + "\r\n\r\n");
  }

  // A long name on a right half: the date moves left over the name's end so
  // that the page number still ends in the last column.
  job.options.FileToPrint = std::string(30, 'n');
  SetJob("Y", "Y", "Y", "Y");
  DeriveFlags();
  out.clear();
  WritePageHeader(job, 1, false);
  EXPECT_EQ(out, "File: " + std::string(26, 'n') + " " + d + sp(9) + "  1\r\n\r\n");

  // Without a date stamp a long name is cut instead, so that the page number
  // is not pushed past the last column (71 columns, then 80).
  job.options.FileToPrint = std::string(80, 'n');
  SetJob("Y", "Y", "N", "Y");
  DeriveFlags();
  out.clear();
  WritePageHeader(job, 1, false);
  EXPECT_EQ(out, "File: " + std::string(53, 'n') + sp(9) + "  1\r\n\r\n");
  SetJob("Y", "Y", "N", "N");
  DeriveFlags();
  out.clear();
  WritePageHeader(job, 1, false);
  EXPECT_EQ(out, "File: " + std::string(62, 'n') + sp(9) + "  1\r\n\r\n");

  // On paper the left page keeps the whole time within its margins.
  job.options.FileToPrint = "REPORT.TXT";
  SetJob("Y", "Y", "Y", "Y");
  Prepare("one\r\n");
  RenderPage(job, 1, true, reader, nullptr);
  testprinter::Job job = testprinter::Read(out);
  ASSERT_EQ(job.sides.size(), 1u);
  EXPECT_EQ(testprinter::TextAt(job.sides[0], 0), sp(5) + "  1" + sp(15) + f + sp(11) + d);
}

// Both halves cut their stamp line at their last print column: a long name
// gives way, and in a narrow half the page number keeps the outer edge.
TEST_F(PageRenderTest, NeitherHalfsHeaderPassesItsColumns) {
  auto sp = [](int n) { return std::string(n, ' '); };
  job.options.FileToPrint = std::string(80, 'n');
  job.derived.dateStampText = "December 22, 2026     0502";
  job.font.StartingPageNum = 1;
  auto header = [&](const char* number, const char* file, const char* date, const char* punch,
                    bool left) {
    SetJob(number, file, date, punch);
    DeriveFlags();
    out.clear();
    WritePageHeader(job, 1, left);
    return out.substr(0, out.size() - 4);
  };
  // 71 columns with the hole-punch margin, 81 without (of which a line holds 80).
  EXPECT_EQ(header("Y", "Y", "N", "Y", true), "  1" + sp(15) + "File: " + std::string(47, 'n'));
  EXPECT_EQ(header("N", "Y", "N", "N", true), sp(18) + "File: " + std::string(56, 'n'));
  EXPECT_EQ(header("N", "Y", "N", "Y", false), "File: " + std::string(65, 'n'));

  // A geometry file with halves of 10 columns.
  job.geometry.LeftPageLeftMargin = 5;
  job.geometry.LeftPageRightMargin = 14;
  job.geometry.RightPageLeftMargin = 91;
  job.geometry.RightPageRightMargin = 100;
  EXPECT_EQ(header("Y", "Y", "Y", "N", true), "  1" + sp(7));
  EXPECT_EQ(header("Y", "Y", "Y", "N", false), sp(7) + "  1");
  EXPECT_EQ(header("N", "N", "Y", "N", true), sp(10));
  EXPECT_EQ(header("N", "Y", "N", "N", false), "File: nnnn");
}

TEST_F(PageRenderTest, PagesBeyondTheTextCarryTheNote) {
  Prepare("one\r\n");
  RenderPage(job, 2, true, reader, nullptr);
  const std::string note = std::string(22, ' ') + "This page intentionally left blank.\r\n";
  std::string tail = kDefaultFont + kDefaults;
  for (int i = 0; i < 30; ++i) tail += "\r\n";
  tail += note;
  ASSERT_GE(out.size(), tail.size());
  EXPECT_EQ(out.substr(out.size() - tail.size()), tail);
  EXPECT_EQ(job.run.lineCounter, job.derived.linesPerPage);

  job.options.BlankPageNote = "N";
  out.clear();
  RenderPage(job, 2, true, reader, nullptr);
  EXPECT_EQ(out.substr(out.size() - kDefaultFont.size() - kDefaults.size()),
            kDefaultFont + kDefaults);
}

TEST_F(PageRenderTest, EachPageStartsWithItsOwnFontAndContinuation) {
  job.derived.linesPerPage = 4;
  job.font.MaxCharsPerLine = 10;
  Prepare("\\P12MU1 one\r\ntwo\r\nABCDEFGHIJKLMNOPQRSTUVWXYZ\r\n");
  // Rendered out of order, as the booklet does: page 3 first.
  job.text.Seek(job.run.pageStart[3]);
  RenderPage(job, 3, true, reader, nullptr);
  const std::string tail = E + "&dD" + E + "&l5.22C" + E + "(0U" + E + "(s0p12h10v0s0b0T" + E +
                           "(10U" + " ----> PQRS\r\n ----> TUVW\r\n";
  ASSERT_GE(out.size(), tail.size());
  EXPECT_EQ(out.substr(out.size() - tail.size()), tail);
  EXPECT_EQ(job.font.Pitch, 12);
  EXPECT_TRUE(job.run.underlineOn);
}

TEST_F(PageRenderTest, APageBeginningWithSelectionsMovedPastTheLineEndPrintsThemWhole) {
  job.derived.linesPerPage = 3;  // one text line a page
  Prepare("\\L255 " + std::string(244, 'x') + "\\P12 yy\r\n");
  EXPECT_EQ(job.run.pageStart[2], 250);  // the escape character of \P12
  job.text.Seek(job.run.pageStart[2]);
  RenderPage(job, 2, true, reader, nullptr);
  const std::string tail = E + "(10U" + E + "(s0p12h10v0s0b0T" + "yy\r\n";
  ASSERT_GE(out.size(), tail.size());
  EXPECT_EQ(out.substr(out.size() - tail.size()), tail);

  out.clear();
  job.text.Seek(job.run.pageStart[1]);
  RenderPage(job, 1, true, reader, nullptr);
  EXPECT_EQ(out.substr(out.size() - 246), std::string(244, 'x') + "\r\n");
}

TEST_F(PageRenderTest, ACancelBetweenLinesStopsThePageAtOnce) {
  Prepare("one\r\ntwo\r\n");
  int asked = 0;
  EXPECT_EQ(RenderPage(job, 1, true, reader, [&asked] { return ++asked == 2; }), Stop::kEsc);
  EXPECT_EQ(out.substr(out.size() - 5 - kDefaultFont.size()), kDefaultFont + "one\r\n");
  Text<255> line;
  EXPECT_EQ(reader.Read(line), LineEnd::kBreak);  // the line after it is left unread
  EXPECT_EQ(line.str(), "two");
}

TEST_F(PageRenderTest, NumberTexts) {
  for (auto [value, text] : std::vector<std::pair<int, std::string>>{
           {5, "5.0"}, {85, "85.0"}, {3800, "3800.0"}, {-5, "-5.0"}, {32767, "32767.0"}})
    EXPECT_EQ(FormatOneDecimal(value), text);
  for (auto [lpi, seq] : std::vector<std::pair<double, std::string>>{{9.2, E + "&l5.22C"},
                                                                     {6, E + "&l8.00C"},
                                                                     {4, E + "&l12.00C"},
                                                                     {0.4, E + "&l120.0C"},
                                                                     {0, ""},
                                                                     {-6, E + "&l-8.00C"}}) {
    SCOPED_TRACE(lpi);
    job.font.LinesPerInch = lpi;
    out.clear();
    SendLineSpacing(job);
    EXPECT_EQ(out, seq);
  }
  EXPECT_EQ(TrimSpaces("  a b  "), "a b");
  EXPECT_EQ(TrimSpaces("   "), "");
}

TEST_F(PageRenderTest, TypefacesFromFourKeepTheAsciiSymbolSet) {
  job.font.Typeface = 4;
  job.font.Weight = 3;
  SelectPageFont(job);
  EXPECT_EQ(out, E + "&l5.22C" + E + "(0U" + E + "(s0p17h10v0s3b4T");
}

TEST_F(PageRenderTest, EjectIsOneFormFeed) {
  EjectPage();
  EXPECT_EQ(out, "\f");
}

}  // namespace

namespace {

// A page of a UTF-8 text under a typeface of 4 and above selects Windows
// Latin 1 where a code page 437 text keeps ASCII; the file-name stamp shows
// the name's characters in PC-8.
TEST_F(PageRenderTest, AUtf8PageSelectsWindowsLatin1AndStampsTheNameInPc8) {
  SetJob("N", "Y", "N", "N");
  job.options.FileToPrint = "R\xC3\xA9sum\xC3\xA9.txt";
  job.font.Typeface = 5;
  Prepare("caf\xC3\xA9\r\n");
  RenderPage(job, 1, true, reader, nullptr);
  EXPECT_EQ(out, kDefaults + E + "9" + E + "&ar5.0l85.0M\r" + std::string(18, ' ') +
                     "File: R\x82sum\x82.txt" + std::string(14, ' ') + "\r\n\r\n" + E + "&d@" + E +
                     "&l5.22C" + E + "(19U" + E + "(s0p17h10v0s0b5T" + "caf\xE9\r\n");

  Prepare("caf\x82\r\n");
  RenderPage(job, 1, true, reader, nullptr);
  EXPECT_NE(out.find(E + "(0U" + E + "(s0p17h10v0s0b5Tcaf\x82\r\n"), std::string::npos);
}

}  // namespace
