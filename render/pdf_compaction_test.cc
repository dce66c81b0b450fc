/*
 * Draws a sample PDF with cairo, compacts it, and compares the two. Words and their positions are
 * read back with the external pdftotext program, while the file's structure is inspected with
 * libqpdf. The last test covers input that cannot be parsed and a writer that refuses.
 */
#include "render/pdf_compaction.h"

#include <cairo-pdf.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "render/qpdf.h"

namespace render {
namespace {

// Cairo's stream callback; closure is the string passed when the surface was created.
cairo_status_t AppendTo(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

// Three pages of text in two faces and three sizes, with rules, as cairo
// writes them.
std::string CairoPdf() {
  std::string pdf;
  cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(AppendTo, &pdf, 792, 612);
  cairo_t* cr = cairo_create(surface);
  for (int page = 1; page <= 3; ++page) {
    cairo_rectangle(cr, 395, 20, 0.1, 570);
    cairo_fill(cr);
    for (int line = 0; line < 20; ++line) {
      cairo_select_font_face(cr, line % 2 ? "Courier" : "Helvetica", CAIRO_FONT_SLANT_NORMAL,
                             line % 3 ? CAIRO_FONT_WEIGHT_NORMAL : CAIRO_FONT_WEIGHT_BOLD);
      // The remainder is taken first, so the sizes are 7, 8.7 and 10.4.
      cairo_set_font_size(cr, 7 + line % 3 * 1.7);
      // Uneven steps give coordinates with fractions, so that rounding in the rewrite is put to
      // the test.
      cairo_move_to(cr, 36.3 + line * 2.05, 50.17 + line * 7.83);
      std::string text = "page " + std::to_string(page) + " line " + std::to_string(line);
      cairo_show_text(cr, text.c_str());
      // Goes on from the point where the first string ended, without a move in between.
      cairo_show_text(cr, " goes on");
    }
    cairo_show_page(cr);
  }
  cairo_destroy(cr);
  // Releasing the last reference finishes the surface and writes the end of the PDF, so the string
  // is complete only after this.
  cairo_surface_destroy(surface);
  return pdf;
}

std::string Compacted(const std::string& pdf) {
  std::string out;
  EXPECT_TRUE(WriteCompactPdf(pdf, [&](std::string_view bytes) {
    out += bytes;
    return true;
  }));
  return out;
}

struct Word {
  std::string text;  // "" begins a page
  double xMin = 0, yMin = 0, xMax = 0;
};

// Every word pdftotext finds, with where it stands.
std::vector<Word> Words(const std::string& pdf) {
  // The process id keeps test processes running side by side off each other's file.
  std::string path = testing::TempDir() + "compaction_" + std::to_string(getpid()) + ".pdf";
  // The temporary stream closes at the end of this statement, so pdftotext finds the whole file.
  std::ofstream(path, std::ios::binary) << pdf;
  std::string text;
  if (std::FILE* p = popen(("pdftotext -bbox '" + path + "' - 2>&1").c_str(), "r")) {
    char block[4096];
    size_t n;
    while ((n = std::fread(block, 1, sizeof block, p)) > 0) text.append(block, n);
    pclose(p);
  }
  std::remove(path.c_str());
  std::vector<Word> words;
  std::regex word(R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)".*>(.*)</word>)re");
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    std::smatch m;
    // The empty entry marks a page break, so a word that moved to another page upsets the
    // comparison.
    if (line.find("<page ") != std::string::npos) words.push_back({});
    if (!std::regex_search(line, m, word)) continue;
    // The text is the fourth group in the pattern but the first field of Word.
    words.push_back({m[4].str(), std::stod(m[1]), std::stod(m[2]), std::stod(m[3])});
  }
  return words;
}

TEST(PdfCompactionTest, TheSameWordsInTheSamePlacesInASmallerFile) {
  const std::string drawn = CairoPdf();
  const std::string compact = Compacted(drawn);
  std::vector<Word> before = Words(drawn), after = Words(compact);
  // The sample has 3 pages of 20 lines with several words each. Without the tool both lists would
  // be empty and would compare equal.
  ASSERT_GT(before.size(), 60u) << "pdftotext (poppler-utils) is needed";
  ASSERT_EQ(after.size(), before.size());
  for (size_t i = 0; i < before.size(); ++i) {
    EXPECT_EQ(after[i].text, before[i].text);
    // The rewrite keeps thousandths of a point.
    EXPECT_NEAR(after[i].xMin, before[i].xMin, 0.01) << before[i].text;
    EXPECT_NEAR(after[i].yMin, before[i].yMin, 0.01) << before[i].text;
    EXPECT_NEAR(after[i].xMax, before[i].xMax, 0.01) << before[i].text;
  }
  EXPECT_LT(compact.size(), drawn.size());
}

TEST(PdfCompactionTest, ObjectStreamsOneResourceDictionaryAndNoPageGroups) {
  const std::string compact = Compacted(CairoPdf());
  // Stream dictionaries stay readable in the file even when the stream's data is compressed, so a
  // plain search finds these names.
  EXPECT_NE(compact.find("/ObjStm"), std::string::npos);
  EXPECT_NE(compact.find("/XRef"), std::string::npos);
  QPDF read;
  read.processMemoryFile("compact", compact.data(), compact.size());
  std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(read).getAllPages();
  ASSERT_EQ(pages.size(), 3u);
  // Equal object numbers show that the pages point to one dictionary, not to copies with the same
  // content.
  const QPDFObjGen shared = pages[0].getObjectHandle().getKey("/Resources").getObjGen();
  for (QPDFPageObjectHelper& page : pages) {
    EXPECT_EQ(page.getObjectHandle().getKey("/Resources").getObjGen(), shared);
    EXPECT_FALSE(page.getObjectHandle().hasKey("/Group"));
  }
  EXPECT_FALSE(read.anyWarnings());
}

TEST(PdfCompactionTest, WhatLibqpdfCannotReadGoesAsItIsAndAFailedWriteIsSaid) {
  // Compacted also expects success here: falling back to the input is not an error.
  EXPECT_EQ(Compacted("not a PDF"), "not a PDF");
  EXPECT_FALSE(WriteCompactPdf(CairoPdf(), [](std::string_view) { return false; }));
}

}  // namespace
}  // namespace render
