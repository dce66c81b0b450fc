// The PDF against the test printer: for whole booklets, every word of every
// line of every side stands in the PDF (as pdftotext finds it) on the same
// page and half, in the same order, within 0.03 inch across and half a line
// down of where the test printer puts it; the fold rule stands at its
// decipoint position.
#include <gtest/gtest.h>
#include <iconv.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/keys.h"
#include "render/pcl_to_pdf.h"
#include "tests/command_output.h"
#include "tests/pcl_printer.h"
#include "tests/run_fixture.h"

namespace {

// points: the program's pages are set at 17 pitch, 18 dots a column
constexpr double kColumn = 18 * 72.0 / 300;
constexpr double kAcross = 0.03 * 72;  // points: how far a word may stand off
constexpr double kLetterInset =
    14.4;  // points: the logical page's left edge on a landscape Letter sheet
constexpr int kFoldColumn = testprinter::kFoldColumn;

struct Word {
  std::string text;
  double x = 0;       // left edge, points
  double middle = 0;  // halfway down the line, points
  double halfLine = 0;
};

// The printer's PC-8 bytes as UTF-8, by the system's own tables.
std::string Pc8ToUtf8(const std::string& bytes) {
  iconv_t cd = iconv_open("UTF-8", "CP437");
  std::string out(bytes.size() * 4, '\0');
  char* in = const_cast<char*>(bytes.data());
  size_t inLeft = bytes.size(), outLeft = out.size();
  char* o = out.data();
  iconv(cd, &in, &inLeft, &o, &outLeft);
  iconv_close(cd);
  out.resize(out.size() - outLeft);
  return out;
}

std::string Unescape(std::string s) {
  const std::pair<std::string, std::string> entities[] = {
      {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}};
  for (const auto& [from, to] : entities) {
    for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
      s.replace(at, from.size(), to);
  }
  return s;
}

// The words of each page of a PDF, as pdftotext -bbox gives them.
std::vector<std::vector<Word>> PdfWords(const std::string& pdf) {
  std::vector<std::vector<Word>> pages;
  std::istringstream lines(CommandOutput("pdftotext -bbox '" + pdf + "' - 2>&1"));
  std::regex word(
      R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="[0-9.]+" yMax="([0-9.]+)">(.*)</word>)re");
  std::smatch m;
  for (std::string line; std::getline(lines, line);) {
    if (line.find("<page ") != std::string::npos) pages.emplace_back();
    if (!pages.empty() && std::regex_search(line, m, word)) {
      double top = std::stod(m[2]), bottom = std::stod(m[3]);
      pages.back().push_back({Unescape(m[4]), std::stod(m[1]), (top + bottom) / 2, 0});
    }
  }
  return pages;
}

// The words of a side's half by the test printer, where the run each one
// belongs to puts it: a run's characters follow at its own pitch from where
// it began. The middle of the line is the middle of the character cell,
// which reaches 3/4 of a line above the baseline and 1/4 below it.
std::vector<Word> PrinterWords(const testprinter::Side& side, testprinter::Half half) {
  std::vector<Word> words;
  for (int row : testprinter::Rows(side)) {
    const std::string& cells = side.rows.at(row);
    for (size_t c = 0; c < cells.size();) {
      if (cells[c] == ' ') {
        ++c;
        continue;
      }
      size_t end = cells.find(' ', c);
      if (end == std::string::npos) end = cells.size();
      bool left = static_cast<int>(c) < kFoldColumn;
      auto start = side.runStarts.upper_bound({row, static_cast<int>(c)});
      if (left == (half == testprinter::Half::kLeft) && start != side.runStarts.begin()) {
        --start;
        const testprinter::RunStart& run = start->second;
        double x = run.x + (static_cast<int>(c) - start->first.second) * run.hmi;
        double baseline = run.y + 0.75 * run.vmi;
        words.push_back({Pc8ToUtf8(cells.substr(c, end - c)), kLetterInset + x / 10,
                         (baseline - 0.25 * run.vmi) / 10, run.vmi / 20});
      }
      c = end;
    }
  }
  return words;
}

std::vector<Word> HalfOf(const std::vector<Word>& page, testprinter::Half half) {
  std::vector<Word> words;
  double fold = kLetterInset + kFoldColumn * kColumn;
  for (const Word& w : page)
    if ((w.x < fold) == (half == testprinter::Half::kLeft)) words.push_back(w);
  std::stable_sort(words.begin(), words.end(), [](const Word& a, const Word& b) {
    long ya = std::lround(a.middle * 10), yb = std::lround(b.middle * 10);
    return ya != yb ? ya < yb : a.x < b.x;
  });
  return words;
}

// The column of the darkest vertical line across a strip of the page drawn
// at 720 dots an inch, so that one dot is one decipoint.
int DarkColumn(const std::string& pdf, int page, int x, int y, int width, int height) {
  std::string root = pdf + ".strip";
  CommandOutput("pdftoppm -gray -r 720 -aa no -aaVector no -singlefile -f " + std::to_string(page) +
          " -l " + std::to_string(page) + " -x " + std::to_string(x) + " -y " + std::to_string(y) +
          " -W " + std::to_string(width) + " -H " + std::to_string(height) + " '" + pdf + "' '" +
          root + "'");
  std::ifstream file(root + ".pgm", std::ios::binary);
  std::string pgm((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // P5 header: magic, size, maximum, then the pixels.
  size_t at = 0;
  for (int field = 0; field < 4; ++field) {
    at = pgm.find_first_of(" \n", at) + 1;
  }
  if (pgm.size() < at + size_t(width) * height) return -1;
  int best = -1, bestCount = 0;
  for (int c = 0; c < width; ++c) {
    int dark = 0;
    for (int r = 0; r < height; ++r) dark += uint8_t(pgm[at + size_t(r) * width + c]) < 128;
    if (dark > bestCount) best = c, bestCount = dark;
  }
  return bestCount == height ? best : -1;
}

// The program's PCL drawn as a PDF in dir, as the PDF printer draws it.
std::string DrawPdf(const std::filesystem::path& dir, const std::string& pcl) {
  std::string path = (dir / "book.pdf").string();
  std::ofstream file(path, std::ios::binary);
  render::PclToPdf pdf(paper::Size::kLetter);
  pdf.StartDocument([&](std::string_view b) { return bool(file.write(b.data(), b.size())); },
                    {.title = "Fidelity Booklet", .creator = "quirette 3.11", .created = ""});
  pdf.Feed(pcl);
  EXPECT_TRUE(pdf.EndDocument());
  return path;
}

struct FidelityCase {
  int pages;
  bool seriesII;
  bool holePunch;
  // The text's last line, the last the back pass prints, switches to a
  // proportional face: the cover comes after it.
  bool endsProportional = false;
};

// Letter paper, as every test has it (tests/paper_environment.cc).
class PdfFidelityTest : public RunTest, public ::testing::WithParamInterface<FidelityCase> {
 protected:
  // Prints a booklet with a title; its text has a line in bold, an
  // underlined word and a line long enough to wrap.
  void PrintBooklet(const FidelityCase& c) {
    std::string text;
    for (int p = 1; p <= c.pages; ++p) {
      for (int l = 1; l <= 66; ++l) {
        std::string line = "page " + std::to_string(p) + " line " + std::to_string(l);
        if (l == 3) line += " in \\W3 bold type \\W0 and \\U underlined \\U words";
        if (l == 5) line += " is long: it runs on past the end of the line and wraps onto one more";
        if (c.endsProportional && p == c.pages && l == 66) line = "\\T4S1 proportional";
        text += line + "\r\n";
      }
    }
    WriteFile("BOOK.TXT", text);
    for (int i = 0; i < 6; ++i) keys.Press(KeyTab);
    keys.Press(KeyDel);
    keys.Press(c.seriesII ? 'Y' : 'N');
    keys.PressExtended(ScanF2);
    keys.Press(KeyEnter);
    keys.Press(' ');
    std::vector<std::string> args = {"BOOK.TXT", "Fidelity", "Booklet"};
    if (!c.holePunch) args.push_back("/W");
    ASSERT_EQ(Run(args), 0);
    ASSERT_FALSE(keys.KeysLeft());
  }

  std::string WritePdf() { return DrawPdf(dir_, out); }
};

TEST_P(PdfFidelityTest, EveryWordWhereTheTestPrinterPutsIt) {
  const FidelityCase c = GetParam();
  PrintBooklet(c);
  testprinter::Job job = testprinter::Read(out);
  std::string pdf = WritePdf();
  std::vector<std::vector<Word>> pages = PdfWords(pdf);
  ASSERT_EQ(pages.size(), job.sides.size()) << "pdftotext (poppler-utils) is needed";
  // Both passes and the cover.
  ASSERT_GE(job.sides.size(), 3u);
  ASSERT_EQ(job.sides.size() % 2, 1u);

  for (size_t s = 0; s < job.sides.size(); ++s) {
    for (testprinter::Half half : {testprinter::Half::kLeft, testprinter::Half::kRight}) {
      std::string where =
          "side " + std::to_string(s + 1) + (half == testprinter::Half::kLeft ? " left" : " right");
      std::vector<Word> want = PrinterWords(job.sides[s], half);
      std::vector<Word> got = HalfOf(pages[s], half);
      ASSERT_EQ(got.size(), want.size()) << where;
      for (size_t i = 0; i < want.size(); ++i) {
        ASSERT_EQ(got[i].text, want[i].text) << where << " word " << i;
        EXPECT_NEAR(got[i].x, want[i].x, kAcross) << where << ": " << want[i].text;
        EXPECT_NEAR(got[i].middle, want[i].middle, want[i].halfLine)
            << where << ": " << want[i].text;
      }
    }
  }

  // The fold rule: at 3800 decipoints across the logical page, which starts
  // 144 decipoints in from the sheet's edge; looked for in a strip through
  // the middle of the sheet.
  ASSERT_FALSE(job.sides[0].rules.empty());
  const int ruleAt = 144 + int(job.sides[0].rules[0].x);
  for (int page : {1, int(job.sides.size())}) {
    EXPECT_EQ(DarkColumn(pdf, page, ruleAt - 100, 3000, 200, 20), 100) << "page " << page;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Booklets, PdfFidelityTest,
    ::testing::Values(FidelityCase{1, true, true}, FidelityCase{4, true, false},
                      FidelityCase{5, false, true}, FidelityCase{6, true, true},
                      FidelityCase{10, false, false}, FidelityCase{2, true, true, true}),
    [](const auto& info) {
      return std::to_string(info.param.pages) + "Pages" +
             (info.param.seriesII ? "SeriesII" : "NoSeriesII") +
             (info.param.holePunch ? "HolePunch" : "NoHolePunch") +
             (info.param.endsProportional ? "EndsProportional" : "");
    });

// Creep on paper and in the PDF: each half of the i-th sheet from the
// outside of its signature stands i x creep nearer the fold than the same
// half of the outer sheet, within 0.005 inch.
class CreepTest : public RunTest {};

TEST_F(CreepTest, InnerSheetsStandNearerTheFoldByTheCreepAsked) {
  std::string text;
  for (int p = 1; p <= 24; ++p)
    for (int l = 1; l <= 66; ++l)
      text += "page " + std::to_string(p) + " line " + std::to_string(l) + "\r\n";
  WriteFile("BOOK.TXT", text);
  // Signatures of four sheets, 0.013 inch a sheet; the first six sheets are
  // the first signature's four and the second's two.
  WriteFile("quirette.cfg",
            "0\r\n0\r\n17\r\n10\r\n0\r\n0\r\n9.2\r\n70\r\nY\r\n\\\r\nC:\\FONTS\\*.??L\r\n"
            "SYSTEM\r\nN\r\n4\r\n0.013\r\n");
  keys.PressExtended(ScanF2);
  keys.Press(KeyEnter);
  keys.Press('n');
  keys.Press(' ');
  ASSERT_EQ(Run({"BOOK.TXT", "/F"}), 0);
  ASSERT_FALSE(keys.KeysLeft());
  // Where a word first stands in a half; the page numbers vary in width.
  auto firstX = [](const std::vector<Word>& words, const std::string& text) {
    for (const Word& w : words)
      if (w.text == text) return w.x;
    ADD_FAILURE() << "no " << text;
    return 0.0;
  };
  constexpr double kCreep = 0.013, kTolerance = 0.005;
  const int outside[] = {0, 1, 2, 3, 0, 1};

  testprinter::Job job = testprinter::Read(out);
  ASSERT_EQ(job.sides.size(), 12u);
  std::vector<std::vector<Word>> pages = PdfWords(DrawPdf(dir_, out));
  ASSERT_EQ(pages.size(), job.sides.size()) << "pdftotext (poppler-utils) is needed";
  for (testprinter::Half half : {testprinter::Half::kLeft, testprinter::Half::kRight}) {
    const double towardFold = half == testprinter::Half::kLeft ? 1 : -1;
    // The fronts, sheet by sheet: the first word of the first text line.
    const std::vector<Word> outerPrinter = PrinterWords(job.sides[0], half);
    const std::vector<Word> outerPdf = HalfOf(pages[0], half);
    ASSERT_FALSE(outerPrinter.empty());
    ASSERT_FALSE(outerPdf.empty());
    for (int sheet = 0; sheet < 6; ++sheet) {
      SCOPED_TRACE("sheet " + std::to_string(sheet + 1) +
                   (half == testprinter::Half::kLeft ? " left" : " right"));
      const double want = outside[sheet] * kCreep * 72 * towardFold;  // points
      const std::vector<Word> printer = PrinterWords(job.sides[std::size_t(sheet)], half);
      const std::vector<Word> pdf = HalfOf(pages[std::size_t(sheet)], half);
      ASSERT_FALSE(printer.empty());
      ASSERT_FALSE(pdf.empty());
      // The header line and the text alike.
      for (const std::string word : {"File:", "page"}) {
        EXPECT_NEAR(firstX(printer, word) - firstX(outerPrinter, word), want, kTolerance * 72)
            << word;
        EXPECT_NEAR(firstX(pdf, word) - firstX(outerPdf, word), want, kTolerance * 72) << word;
      }
    }
  }
  // The fold rule stays where it was.
  for (const testprinter::Side& side : job.sides) {
    ASSERT_EQ(side.rules.size(), 1u);
    EXPECT_DOUBLE_EQ(side.rules[0].x, 3800);
  }
}

}  // namespace
