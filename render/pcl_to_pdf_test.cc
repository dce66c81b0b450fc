/*
 * Runs small PCL jobs through the whole converter and checks the PDF bytes, page counts and page
 * sizes. The cases cover chunked input, state kept between documents, and a writer that fails.
 */
#include "render/pcl_to_pdf.h"

#include <gtest/gtest.h>

#include <string>

#include "render/qpdf.h"

namespace render {
namespace {

// The fixed creation time lets separate runs be compared byte for byte; an empty one would take
// the current time.
const PdfInfo kInfo{
    .title = "Report", .creator = "quirette 3.11", .created = "2026-01-02T03:04:05"};

// The PDF of a stream fed in pieces of the given size (0: all at once).
std::string Pdf(std::string_view pcl, size_t piece, int* pages = nullptr) {
  std::string out;
  PclToPdf pdf(paper::Size::kLetter);
  pdf.StartDocument(
      [&](std::string_view bytes) {
        out += bytes;
        return true;
      },
      kInfo);
  // A step of zero would not advance the loop, so 0 becomes the full length.
  if (piece == 0) piece = pcl.size();
  for (size_t i = 0; i < pcl.size(); i += piece) pdf.Feed(pcl.substr(i, piece));
  EXPECT_TRUE(pdf.EndDocument());
  if (pages) *pages = pdf.pages();
  return out;
}

// Escapes before E and 9 are octal because "\x1bE" would be read as one longer hex number; an
// octal escape stops after three digits. The two form feeds make two pages.
constexpr char kJob[] =
    "\033E\x1b&l1O\x1b&l0L\x1b(10U\x1b(s0P\x1b(s17H\x1b&l5.14C\x1b&l5E\0339\x1b&ar5.0l85.0M\r"
    "Page one \xc9\xcd\xbb\r\n\x1b&dDunderlined\x1b&d@\r\n\x1b*b4Wdata\f"
    "\x1b(s1p12v5TTimes text\f";

TEST(PclToPdfTest, APdfPageASideWhateverThePiecesOfTheStream) {
  int pages = 0;
  std::string whole = Pdf(kJob, 0, &pages);
  EXPECT_EQ(pages, 2);
  EXPECT_EQ(whole.substr(0, 5), "%PDF-");
  EXPECT_NE(whole.find("%%EOF"), std::string::npos);
  // One byte at a time cuts the stream inside every sequence and data block.
  EXPECT_EQ(Pdf(kJob, 1), whole);
  EXPECT_EQ(Pdf(kJob, 7), whole);
}

TEST(PclToPdfTest, PrinterStateCarriesFromOneDocumentToTheNext) {
  std::string first, second;
  PclToPdf pdf(paper::Size::kLetter);
  pdf.StartDocument(
      [&](std::string_view b) {
        first += b;
        return true;
      },
      kInfo);
  // Two copies are set after the form feed, so the first document has one page.
  pdf.Feed("\033E\x1b&l1Ofront\f\x1b&l2X");
  ASSERT_TRUE(pdf.EndDocument());
  EXPECT_EQ(pdf.pages(), 1);
  pdf.StartDocument(
      [&](std::string_view b) {
        second += b;
        return true;
      },
      kInfo);
  // Still landscape and two copies; the side in the printer at the end is
  // put out.
  pdf.Feed("back");
  ASSERT_TRUE(pdf.EndDocument());
  // One side in two copies makes two pages.
  EXPECT_EQ(pdf.pages(), 2);
  QPDF read;
  read.processMemoryFile("second", second.data(), second.size());
  std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(read).getAllPages();
  ASSERT_EQ(pages.size(), 2u);
  // Letter turned to landscape: 11 by 8.5 inches at 72 points an inch.
  EXPECT_EQ(pages[0].getAttribute("/MediaBox", false).unparse(), "[ 0 0 792 612 ]");
}

TEST(PclToPdfTest, AFailedWriteIsReported) {
  PclToPdf pdf(paper::Size::kLetter);
  pdf.StartDocument([](std::string_view) { return false; }, kInfo);
  pdf.Feed(kJob);
  EXPECT_FALSE(pdf.EndDocument());
  EXPECT_FALSE(pdf.error().empty());
}

}  // namespace
}  // namespace render
