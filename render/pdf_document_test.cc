#include "render/pdf_document.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/charset.h"
#include "render/job_sides.h"
#include "render/qpdf.h"
#include "render/side_picture.h"
#include "tests/command_output.h"

namespace render {
namespace {

const PdfInfo kInfo{
    .title = "Report", .creator = "quirette 3.11", .created = "2026-01-02T03:04:05"};

class PdfDocumentTest : public testing::Test {
 protected:
  // The PDF of the sides, written through a writer that keeps what it is given.
  std::string Pdf(const std::vector<SideDrawing>& sides, const PdfInfo& info = kInfo) {
    std::string out;
    PdfDocument document(
        [&](std::string_view bytes) {
          out += bytes;
          return true;
        },
        info, fonts_);
    for (const SideDrawing& side : sides) document.Draw(side);
    EXPECT_TRUE(document.Finish()) << document.error();
    EXPECT_EQ(document.pages(), int(sides.size()));
    return out;
  }

  std::string Saved(const std::string& pdf) {
    std::ofstream(path_, std::ios::binary) << pdf;
    return path_;
  }
  void TearDown() override {
    std::remove(path_.c_str());
    std::remove((path_ + "-1.pgm").c_str());
  }

  struct Word {
    std::string text;  // "" begins a page
    double xMin = 0, yMax = 0;
  };
  // Every word pdftotext finds, with where it stands.
  std::vector<Word> Words(const std::string& pdf) {
    std::string text = CommandOutput("pdftotext -bbox '" + Saved(pdf) + "' - 2>&1");
    std::vector<Word> words;
    std::regex word(
        R"re(<word xMin="([0-9.]+)" yMin="[0-9.]+" xMax="[0-9.]+" yMax="([0-9.]+)">(.*)</word>)re");
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
      std::smatch m;
      if (line.find("<page ") != std::string::npos) words.push_back({});
      if (!std::regex_search(line, m, word)) continue;
      words.push_back({m[3].str(), std::stod(m[1]), std::stod(m[2])});
    }
    return words;
  }

  FontLibrary fonts_;
  std::string path_ = testing::TempDir() + "pdf_document_" + std::to_string(getpid()) + ".pdf";
};

TextRun PitchedRun(Face face, double size, double x, double baseline, std::u32string_view text,
                   double pitch) {
  TextRun run{face, size, baseline, 1, {}};
  for (char32_t ch : text) {
    run.chars.push_back({ch, x});
    x += pitch;
  }
  return run;
}

// Every word stands where its first character was placed, in every face,
// its characters set a little apart from where the font's widths would
// put them; the text reads back as it was drawn, every printable ASCII and
// Latin-1 character of every face among it (so glyph ids that look like a
// string's delimiters are escaped).
TEST_F(PdfDocumentTest, TheWordsReadBackWhereTheyWereDrawn) {
  SideDrawing side{792, 612, {}, {}};
  double baseline = 30;
  std::vector<std::pair<std::string, double>> want;  // word, x
  for (Family family : {Family::kMono, Family::kSans, Family::kSerif}) {
    for (int style = 0; style < 4; ++style) {
      const Face face{family, (style & 2) != 0, (style & 1) != 0};
      // ASCII and Latin-1 in words of eight, at 10 points.
      for (char32_t first : {U'!', U'\u00A1'}) {
        TextRun run{face, 10, baseline, 1, {}};
        double x = 20;
        std::string word;
        for (char32_t ch = first; ch < first + 94; ++ch) {
          if (ch == U'\u00AD') continue;  // the soft hyphen reads back as nothing
          if (word.empty()) want.push_back({"", x});
          run.chars.push_back({ch, x});
          x += fonts_.Advance(face, ch) * run.size + 0.4;
          word += charset::EncodeUtf8(ch);
          if (run.chars.size() % 9 == 8) {
            want.back().first = word;
            word.clear();
            run.chars.push_back({U' ', x});
            x += fonts_.Advance(face, U' ') * run.size;
          }
        }
        if (!word.empty()) want.back().first = word;
        side.runs.push_back(run);
        baseline += 14;
      }
    }
  }
  std::vector<Word> words = Words(Pdf({side}));
  ASSERT_EQ(words.size(), want.size() + 1) << "pdftotext (poppler-utils) is needed";
  for (size_t i = 0; i < want.size(); ++i) {
    std::string text = want[i].first;
    for (const auto& [from, to] : {std::pair<std::string, std::string>{"&", "&amp;"},
                                   {"<", "&lt;"},
                                   {">", "&gt;"},
                                   {"\"", "&quot;"},
                                   {"'", "&apos;"}}) {
      text = std::regex_replace(text, std::regex(from), to);
    }
    EXPECT_EQ(words[i + 1].text, text);
    EXPECT_NEAR(words[i + 1].xMin, want[i].second, 0.01) << text;
  }
}

// Read back by libqpdf: every page's objects and the fonts' in object
// streams with a cross-reference stream, one resource dictionary for all
// pages, each page at its side's size, the fonts embedded as subsets with
// their widths and a map back to the text, and the document's information.
TEST_F(PdfDocumentTest, ACompactFileOfSharedResourcesAndEmbeddedSubsets) {
  SideDrawing landscape{792, 612, {}, {{395, 20, 0.1, 570, 0}, {20, 40, 100, 10, 0.5}}};
  landscape.runs.push_back(
      PitchedRun({Family::kMono, false, false}, 7.2, 40, 50, U"Greek αβγ, 中文", 4.32));
  landscape.runs.back().chars.back().x += 4.32;  // a wide character fills two columns
  landscape.runs.back().stretch = 1.2;
  SideDrawing portrait{612, 792, {}, {}};
  portrait.runs.push_back({{Family::kSerif, true, true}, 12, 50, 1, {}});
  double x = 40;
  for (char32_t ch : std::u32string_view(U"Times")) {
    portrait.runs.back().chars.push_back({ch, x});
    x += fonts_.Advance(portrait.runs.back().face, ch) * 12;
  }
  PdfInfo info = kInfo;
  info.title = "Année Report";
  const std::string pdf = Pdf({landscape, portrait, landscape}, info);
  EXPECT_NE(pdf.find("/ObjStm"), std::string::npos);
  EXPECT_NE(pdf.find("/XRef"), std::string::npos);

  QPDF read;
  read.setSuppressWarnings(true);
  read.processMemoryFile("pdf", pdf.data(), pdf.size());
  std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(read).getAllPages();
  ASSERT_EQ(pages.size(), 3u);
  EXPECT_EQ(pages[0].getAttribute("/MediaBox", false).unparse(), "[ 0 0 792 612 ]");
  EXPECT_EQ(pages[1].getAttribute("/MediaBox", false).unparse(), "[ 0 0 612 792 ]");
  const QPDFObjGen shared = pages[0].getObjectHandle().getKey("/Resources").getObjGen();
  std::set<std::string> kinds;
  for (QPDFPageObjectHelper& page : pages) {
    EXPECT_EQ(page.getObjectHandle().getKey("/Resources").getObjGen(), shared);
    EXPECT_FALSE(page.getObjectHandle().hasKey("/Group"));
    EXPECT_FALSE(page.getObjectHandle().getKey("/Contents").getStreamData()->getSize() == 0);
  }
  QPDFObjectHandle fonts = pages[0].getObjectHandle().getKey("/Resources").getKey("/Font");
  ASSERT_TRUE(fonts.isDictionary());
  // Nimbus Mono, the fallbacks for the Greek and the Chinese, and Nimbus Roman.
  EXPECT_GE(fonts.getKeys().size(), 3u);
  for (const std::string& name : fonts.getKeys()) {
    SCOPED_TRACE(name);
    QPDFObjectHandle font = fonts.getKey(name);
    EXPECT_EQ(font.getKey("/Subtype").getName(), "/Type0");
    EXPECT_EQ(font.getKey("/Encoding").getName(), "/Identity-H");
    EXPECT_NE(font.getKey("/ToUnicode").getStreamData()->getSize(), 0u);
    QPDFObjectHandle cid = font.getKey("/DescendantFonts").getArrayItem(0);
    EXPECT_TRUE(cid.getKey("/W").isArray());
    const std::string baseFont = cid.getKey("/BaseFont").getName();
    EXPECT_EQ(baseFont.substr(7, 1), "+") << baseFont;  // a subset's tag
    QPDFObjectHandle descriptor = cid.getKey("/FontDescriptor");
    const std::string subtype = cid.getKey("/Subtype").getName();
    kinds.insert(subtype);
    QPDFObjectHandle program =
        descriptor.getKey(subtype == "/CIDFontType2" ? "/FontFile2" : "/FontFile3");
    ASSERT_TRUE(program.isStream());
    EXPECT_GT(program.getStreamData()->getSize(), 100u);
  }
  // TrueType outlines (DejaVu, WenQuanYi) and CFF ones (the URW faces).
  EXPECT_EQ(kinds, (std::set<std::string>{"/CIDFontType0", "/CIDFontType2"}));
  QPDFObjectHandle information = read.getTrailer().getKey("/Info");
  EXPECT_EQ(information.getKey("/Title").getUTF8Value(), "Année Report");
  EXPECT_EQ(information.getKey("/Creator").getUTF8Value(), "quirette 3.11");
  EXPECT_EQ(information.getKey("/CreationDate").getUTF8Value(), "D:20260102030405");
  EXPECT_FALSE(read.anyWarnings());

  std::string text = CommandOutput("pdftotext -layout '" + Saved(pdf) + "' -");
  EXPECT_NE(text.find("Greek αβγ, 中文"), std::string::npos) << text;
  EXPECT_NE(text.find("Times"), std::string::npos) << text;
  // The same drawing, the same file.
  EXPECT_EQ(Pdf({landscape, portrait, landscape}, info), pdf);
}

// A side drawn into the PDF and as the preview's picture (cairo) shows the
// same marks in the same places: each dark pixel of pdftoppm's has one of
// cairo's within a pixel (a fifth of a point), and the other way round.
TEST_F(PdfDocumentTest, ThePageShowsWhatThePreviewsPictureShows) {
  const std::string pcl =
      "\x1b"
      "E\x1b&l1O\x1b&a0C  indented\r\n\x1b(s3Bbold\x1b(s0B \x1b&dDunder\x1b&d@\r\n"
      "\x1b&a100Cright half\x1b*c10a2000b0P\r\n\x1b(s1p12v4148Tproportional sans\f";
  JobSides sides(pcl, paper::Size::kLetter);
  ASSERT_EQ(sides.Count(), 1);
  const SideDrawing side = sides.Side(0);
  CommandOutput("pdftoppm -gray -r 200 -singlefile '" + Saved(Pdf({side})) + "' '" + path_ + "-1'");
  std::ifstream file(path_ + "-1.pgm", std::ios::binary);
  const std::string pgm((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  const Picture picture = DrawSidePicture(side, sides.fonts(), 2200, 1700);
  ASSERT_EQ(picture.width, 2200);
  ASSERT_EQ(picture.height, 1700);
  const size_t pixels = size_t(picture.width) * picture.height;
  ASSERT_GT(pgm.size(), pixels) << "pdftoppm (poppler-utils) is needed";
  const std::string_view gray = std::string_view(pgm).substr(pgm.size() - pixels);
  const int width = picture.width, height = picture.height;
  auto inPdf = [&](int x, int y) { return uint8_t(gray[size_t(y) * width + x]) < 128; };
  auto inPicture = [&](int x, int y) { return picture.rgb[3 * (size_t(y) * width + x) + 1] < 128; };
  // A dark pixel of one with none of the other's within a pixel of it.
  auto alone = [&](auto& one, auto& other, int x, int y) {
    if (!one(x, y)) return false;
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (other(std::clamp(x + dx, 0, width - 1), std::clamp(y + dy, 0, height - 1)))
          return false;
    return true;
  };
  size_t dark = 0, apart = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      dark += inPicture(x, y);
      apart += alone(inPdf, inPicture, x, y) + alone(inPicture, inPdf, x, y);
    }
  }
  EXPECT_GT(dark, 1000u);
  EXPECT_LT(apart, dark / 50) << apart << " of " << dark;
}

TEST_F(PdfDocumentTest, PagesGoOutAsTheyAreDrawnAnEmptyDocumentHasABlankOneAndAFailedWriteIsSaid) {
  SideDrawing side{792, 612, {}, {}};
  for (int line = 0; line < 60; ++line) {
    side.runs.push_back(PitchedRun({Family::kMono, false, false}, 7.2, 40, 50 + line * 7.83,
                                   U"a line of text " + std::u32string(1, U'A' + line % 26), 4.32));
  }
  size_t written = 0;
  PdfDocument document(
      [&](std::string_view bytes) {
        written += bytes.size();
        return true;
      },
      kInfo, fonts_);
  for (int i = 0; i < 400; ++i) document.Draw(side);
  EXPECT_GT(written, 0u);
  const size_t drawn = written;
  EXPECT_TRUE(document.Finish());
  EXPECT_GT(written, drawn);

  // Nothing drawn: a blank page, as a PDF must have one, and none counted.
  std::string blank;
  PdfDocument empty(
      [&](std::string_view bytes) {
        blank += bytes;
        return true;
      },
      kInfo, fonts_);
  EXPECT_TRUE(empty.Finish());
  EXPECT_EQ(empty.pages(), 0);
  QPDF read;
  read.processMemoryFile("blank", blank.data(), blank.size());
  ASSERT_EQ(QPDFPageDocumentHelper(read).getAllPages().size(), 1u);
  EXPECT_EQ(
      QPDFPageDocumentHelper(read).getAllPages()[0].getAttribute("/MediaBox", false).unparse(),
      "[ 0 0 612 792 ]");

  PdfDocument failing([](std::string_view) { return false; }, kInfo, fonts_);
  failing.Draw(side);
  EXPECT_FALSE(failing.Finish());
  EXPECT_FALSE(failing.error().empty());
}

// Marks no sheet could hold (no size, no place, a grey past white) are left
// out or brought onto the scale; the rest of the page stands.
TEST_F(PdfDocumentTest, WhatNoPageCanHoldIsLeftOut) {
  const double nan = std::nan(""), inf = HUGE_VAL;
  SideDrawing side{792, 612, {}, {{nan, 1, 2, 3, 0}, {1, 1, 1e300, 1, 0}, {10, 10, 5, 5, 7}}};
  side.runs.push_back(PitchedRun({Family::kMono, false, false}, inf, 40, 50, U"gone", 4.32));
  side.runs.push_back(PitchedRun({Family::kMono, false, false}, 0, 40, 50, U"gone", 4.32));
  side.runs.push_back(PitchedRun({Family::kMono, false, false}, 7.2, 40, nan, U"gone", 4.32));
  side.runs.push_back(PitchedRun({Family::kMono, false, false}, 7.2, 40, 50, U"kept", 4.32));
  side.runs.back().chars.insert(side.runs.back().chars.begin() + 2, {U'x', nan});
  side.runs.back().chars.push_back({U'y', 1e12});
  const std::string pdf = Pdf({side});
  QPDF read;
  read.setSuppressWarnings(true);
  read.processMemoryFile("pdf", pdf.data(), pdf.size());
  const auto data = QPDFPageDocumentHelper(read)
                        .getAllPages()[0]
                        .getObjectHandle()
                        .getKey("/Contents")
                        .getStreamData();
  const std::string content(reinterpret_cast<const char*>(data->getBuffer()), data->getSize());
  EXPECT_FALSE(read.anyWarnings());
  EXPECT_EQ(content.find("nan"), std::string::npos) << content;
  EXPECT_EQ(content.find("inf"), std::string::npos) << content;
  EXPECT_NE(content.find("1 g\n10 597 5 5 re f\n"), std::string::npos) << content;
  std::vector<Word> words = Words(pdf);
  ASSERT_EQ(words.size(), 2u);
  EXPECT_EQ(words[1].text, "kept");
  EXPECT_NEAR(words[1].xMin, 40, 0.01);
}

TEST(PdfTextTest, DatesAndTextStrings) {
  const std::pair<std::string, std::string> dates[] = {
      {"2026-01-02T03:04:05", "D:20260102030405"},
      {"2026-01-02T03:04:05Z", "D:20260102030405Z"},
      {"2026-01-02T03:04:05+01:30", "D:20260102030405+01'30'"},
      {"2026-01-02T03:04:05.25-05", "D:20260102030405-05'"},
      {"2026-01-02", "D:20260102"},
  };
  for (const auto& [iso, pdf] : dates) EXPECT_EQ(PdfDate(iso), pdf) << iso;
  EXPECT_TRUE(std::regex_match(PdfDate(""), std::regex(R"(D:\d{14}(Z|[+-]\d\d'\d\d'))")))
      << PdfDate("");
  EXPECT_EQ(PdfTextString("a (b) \\c"), "(a \\(b\\) \\\\c)");
  EXPECT_EQ(PdfTextString("é€𝄞"), "<FEFF00E920ACD834DD1E>");
  EXPECT_EQ(PdfTextString("\xff"), "<FEFF00FF>");  // not UTF-8: Latin-1
}

}  // namespace
}  // namespace render
