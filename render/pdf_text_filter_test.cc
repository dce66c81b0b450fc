/*
 * Checks PdfTextFilter by feeding it small content streams and comparing the text that comes out,
 * spacing included. One test has streams it rewrites, another has streams it must hand back whole,
 * and the last sends two streams through one filter. The first two go through Filtered, which
 * builds a new document and filter for each stream, so no case depends on the one before.
 */
#include "render/pdf_text_filter.h"

#include <gtest/gtest.h>

#include <string>

namespace render {
namespace {

std::string Filtered(const std::string& content) {
  QPDF pdf;
  pdf.emptyPDF();
  QPDFObjectHandle stream = QPDFObjectHandle::newStream(&pdf, content);
  std::string out;
  Pl_String pipeline("filtered", nullptr, out);
  PdfTextFilter filter;
  stream.filterAsContents(&filter, &pipeline);
  pipeline.finish();
  return out;
}

TEST(PdfTextFilterTest, CairosMatricesBecomeOneMatrixSizesAndOffsets) {
  // In the first case the size is 2, so the move 3 -4 becomes 6 -8 and the line starts at 16 28.
  // The next matrix places text at 50 60, which is 34 to the right and 32 further in y, written
  // -32 because the matrix is flipped.
  struct Case {
    const char* name;
    std::string in, out;
  } cases[] = {
      {"a move at one size, then a new size and place: offsets in points",
       "BT 2 0 0 -2 10 20 Tm /f 1 Tf (a)Tj 3 -4 Td [(b)-12(c)]TJ 4 0 0 -4 50 60 Tm (d)Tj ET",
       "BT 1 0 0 -1 10 20 Tm/f 2 Tf(a)Tj 6 -8 Td[(b)-12(c)]TJ 34 -32 Td/f 4 Tf(d)Tj ET"},
      {"offsets to a thousandth of a point, rounding never adding up",
       "BT 7.058824 0 0 -7.058824 39.676765 44.3325 Tm /f 1 Tf (x)Tj 0 -1.10925 Td (y)Tj "
       "0 -1.10925 Td (z)Tj ET",
       "BT 1 0 0 -1 39.677 44.333 Tm/f 7.0588 Tf(x)Tj 0 -7.83 Td(y)Tj 0 -7.83 Td(z)Tj ET"},
      {"a new text object starts from its own matrix",
       "BT 2 0 0 -2 1 1 Tm /f 1 Tf (a)Tj ET BT 2 0 0 -2 5 5 Tm (b)Tj ET",
       "BT 1 0 0 -1 1 1 Tm/f 2 Tf(a)Tj ET BT 1 0 0 -1 5 5 Tm(b)Tj ET"},
      {"Q brings back the font q saved",
       "/f 1 Tf q BT 2 0 0 -2 0 0 Tm /g 1 Tf (a)Tj ET Q BT 2 0 0 -2 0 0 Tm (b)Tj ET",
       "q BT 1 0 0 -1 0 0 Tm/g 2 Tf(a)Tj ET Q BT 1 0 0 -1 0 0 Tm/f 2 Tf(b)Tj ET"},
      {"what is not text passes as it is",
       "q 1 0 0 -1 0 595.28 cm 0 0 0 rg /a0 gs 421 38 1 557 re W n Q",
       "q 1 0 0 -1 0 595.28 cm 0 0 0 rg/a0 gs 421 38 1 557 re W n Q"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Filtered(c.in), c.out);
  }
}

TEST(PdfTextFilterTest, AStreamWithTextItCannotRewritePassesWhole) {
  const std::string cases[] = {
      "BT 2 0 0 -2 10 20 Tm /f 1 Tf 0.5 Tc (a)Tj ET",  // spacing counted in the old matrix
      "BT 2 0 0 2 10 20 Tm /f 1 Tf (a)Tj ET",          // not cairo's flipped matrix
      "BT 2 0.5 0 -2 10 20 Tm /f 1 Tf (a)Tj ET",       // a slant
      "BT /f 1 Tf (a)Tj ET",                           // text without a matrix
      "BT 2 0 0 -2 10 20 Tm (a)Tj ET",                 // text without a font
      "Q (a) 1",                                       // a Q without q, operands left over
      "BT 2 0 0 -2 10 20 Tm /f 1 Tf (a)Tj",            // a text object left open
  };
  for (const std::string& in : cases) {
    // A late failure must also undo what was already rewritten: the text object left open shows
    // only at the end of the stream.
    SCOPED_TRACE(in);
    EXPECT_EQ(Filtered(in), in);
  }
}

TEST(PdfTextFilterTest, AFilterReadsASecondStreamAfresh) {
  QPDF pdf;
  pdf.emptyPDF();
  PdfTextFilter filter;
  std::string first, second;
  Pl_String a("first", nullptr, first), b("second", nullptr, second);
  // This stream is one the filter leaves alone. If that verdict outlived the stream, the second
  // would come back unchanged too.
  QPDFObjectHandle::newStream(&pdf, "0.5 Tc").filterAsContents(&filter, &a);
  QPDFObjectHandle::newStream(&pdf, "BT 2 0 0 -2 0 0 Tm /f 1 Tf (a)Tj ET")
      .filterAsContents(&filter, &b);
  a.finish();
  b.finish();
  EXPECT_EQ(first, "0.5 Tc");
  EXPECT_EQ(second, "BT 1 0 0 -1 0 0 Tm/f 2 Tf(a)Tj ET");
}

}  // namespace
}  // namespace render
