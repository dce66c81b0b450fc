/*
 * Pins down the format choice: first the pick made from the queue alone, then the precedence of
 * the override, then the MIME strings.
 */
#include "cups/cups_format.h"

#include <gtest/gtest.h>

namespace {

using cups::DocumentFormat;

TEST(CupsFormat, RawQueuesGetPclAndEveryOtherQueuePdf) {
  struct Case {
    std::string makeAndModel;
    std::vector<std::string> formats;
    DocumentFormat expected;
  };
  // The rows with an empty make and model leave the decision to the format list: two raw types
  // give PCL, no types at all give PDF.
  const Case cases[] = {
      // CUPS lists every type it knows for a raw queue; the driver says it.
      {"Local Raw Printer",
       {"application/octet-stream", "application/pdf", "text/plain"},
       DocumentFormat::kPcl},
      {"local raw printer", {}, DocumentFormat::kPcl},
      {"HP LaserJet 4", {"application/vnd.cups-raw"}, DocumentFormat::kPcl},
      {"", {"application/octet-stream", "application/vnd.cups-raw"}, DocumentFormat::kPcl},
      {"Generic IPP Everywhere Printer",
       {"application/pdf", "image/pwg-raster", "image/urf", "image/jpeg",
        "application/octet-stream"},
       DocumentFormat::kPdf},
      {"Quirette PDF Test Printer",
       {"application/octet-stream", "application/vnd.cups-raw", "application/pdf"},
       DocumentFormat::kPdf},
      {"", {}, DocumentFormat::kPdf},
  };
  for (const Case& c : cases) {
    // Starting from kPcl, the PDF rows pass only if ChooseFormat writes through the pointer.
    DocumentFormat f = DocumentFormat::kPcl;
    ASSERT_TRUE(cups::ChooseFormat("", c.makeAndModel, c.formats, &f)) << c.makeAndModel;
    EXPECT_EQ(f, c.expected) << c.makeAndModel;
  }
}

TEST(CupsFormat, QuiretteFormatOverridesTheChoice) {
  DocumentFormat f = DocumentFormat::kPcl;
  // Both accepted overrides contradict what the queue alone would get, so the queue's own choice
  // cannot make these checks pass.
  ASSERT_TRUE(cups::ChooseFormat("pdf", "Local Raw Printer", {}, &f));
  EXPECT_EQ(f, DocumentFormat::kPdf);
  ASSERT_TRUE(cups::ChooseFormat("PCL", "Generic IPP Everywhere Printer", {"application/pdf"}, &f));
  EXPECT_EQ(f, DocumentFormat::kPcl);
  // An unknown word is refused even for a raw queue, with no fallback to the queue's format.
  EXPECT_FALSE(cups::ChooseFormat("postscript", "Local Raw Printer", {}, &f));
}

TEST(CupsFormat, MimeTypes) {
  EXPECT_EQ(cups::MimeType(DocumentFormat::kPcl), "application/vnd.cups-raw");
  EXPECT_EQ(cups::MimeType(DocumentFormat::kPdf), "application/pdf");
}

}  // namespace
