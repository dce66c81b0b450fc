// Draws a sheet side with cairo: the preview's pictures. (A PDF page is
// written by render/pdf_page.h, the same marks in the same places.)
#pragma once

#include <cairo.h>

#include <vector>

#include "render/font_library.h"
#include "render/side_drawing.h"

namespace render {

class SidePainter {
 public:
  explicit SidePainter(FontLibrary& fonts) : fonts_(fonts) {}

  // The rectangles, then the text in black, in the side's points.
  void Paint(cairo_t* cr, const SideDrawing& side);

 private:
  void PaintRun(cairo_t* cr, const TextRun& run);

  FontLibrary& fonts_;
  std::vector<cairo_glyph_t> glyphs_;  // reused for every run
};

}  // namespace render
