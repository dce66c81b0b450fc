// A PDF file written side by side: each sheet side one page at its own
// size, written out (its content stream compressed, its page object in an
// object stream) as soon as it is drawn; the fonts, embedded as subsets,
// the page tree and the document information at the end. A document's
// memory is one side's, whatever its length.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "render/font_library.h"
#include "render/pdf_file.h"
#include "render/pdf_fonts.h"
#include "render/pdf_page.h"
#include "render/side_drawing.h"

namespace render {

struct PdfInfo {
  std::string title;
  std::string creator;
  std::string created;  // ISO 8601 ("2026-12-22T06:00:00"); empty: now
};

class PdfDocument {
 public:
  PdfDocument(WriteBytes write, const PdfInfo& info, FontLibrary& fonts);
  ~PdfDocument();
  PdfDocument(const PdfDocument&) = delete;
  PdfDocument& operator=(const PdfDocument&) = delete;

  // The document's title, at any time before Finish.
  void SetTitle(const std::string& title);
  // Draws one page.
  void Draw(const SideDrawing& side);
  // Writes the rest of the file. False, with error() saying why, when a
  // write failed.
  bool Finish();
  int pages() const { return pages_; }
  const std::string& error() const { return error_; }

 private:
  PdfInfo info_;
  PdfFile file_;
  PdfFonts fonts_;
  PdfPage page_;
  int catalog_, tree_, resources_;
  void WritePage(double width, double height, std::string_view content);

  std::vector<int> kids_;
  int pages_ = 0;  // drawn
  bool finished_ = false;
  std::string error_;
};

// The date of a PDF's document information ("D:20261222060000"), from an
// ISO 8601 date and time; the local time now when it is empty.
std::string PdfDate(const std::string& iso);

}  // namespace render
