#include "render/side_painter.h"

namespace render {

void SidePainter::Paint(cairo_t* cr, const SideDrawing& side) {
  for (const Box& box : side.boxes) {
    cairo_set_source_rgb(cr, box.gray, box.gray, box.gray);
    cairo_rectangle(cr, box.x, box.y, box.width, box.height);
    cairo_fill(cr);
  }
  cairo_set_source_rgb(cr, 0, 0, 0);
  for (const TextRun& run : side.runs) PaintRun(cr, run);
}

void SidePainter::PaintRun(cairo_t* cr, const TextRun& run) {
  // Consecutive characters from the same font go out as one glyph string.
  cairo_font_face_t* current = nullptr;
  auto flush = [&] {
    if (glyphs_.empty()) return;
    cairo_set_font_face(cr, current);
    // A wide character may be stretched sideways to fill its two columns.
    cairo_matrix_t size;
    cairo_matrix_init_scale(&size, run.size * run.stretch, run.size);
    cairo_set_font_matrix(cr, &size);
    cairo_show_glyphs(cr, glyphs_.data(), int(glyphs_.size()));
    glyphs_.clear();
  };
  for (const PlacedChar& c : run.chars) {
    const FontLibrary::Glyph& g = fonts_.GlyphFor(run.face, c.ch);
    if (!g.font) continue;
    if (g.font != current) {
      flush();
      current = g.font;
    }
    glyphs_.push_back({g.index, c.x, run.baseline});
  }
  flush();
}

}  // namespace render
