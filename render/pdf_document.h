// A PDF file drawn side by side with cairo: each sheet side one page at its
// own size, fonts embedded as subsets. Cairo's file is held until the end,
// then written compacted (pdf_compaction.h) through the writer: a
// document's memory is its compressed file, a drawing never more than one
// side.
#pragma once

#include <cairo.h>

#include <functional>
#include <string>
#include <string_view>

#include "render/font_library.h"
#include "render/side_drawing.h"
#include "render/side_painter.h"

namespace render {

// Takes the next bytes of the PDF; false when they could not be written.
using WriteBytes = std::function<bool(std::string_view bytes)>;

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
  // write failed or cairo could not make the file.
  bool Finish();
  int pages() const { return pages_; }
  const std::string& error() const { return error_; }

 private:
  static cairo_status_t WriteCallback(void* closure, const unsigned char* data,
                                      unsigned int length);
  WriteBytes write_;
  SidePainter painter_;
  cairo_surface_t* surface_ = nullptr;
  cairo_t* cr_ = nullptr;
  int pages_ = 0;
  std::string drawn_;  // cairo's file so far
  bool writeFailed_ = false;
  bool finished_ = false;
  std::string error_;
};

}  // namespace render
