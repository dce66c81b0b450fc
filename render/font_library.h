// The built-in faces through fontconfig and pango: Nimbus Mono PS for the
// Courier-metric face, Nimbus Sans and Nimbus Roman (fonts-urw-base35) for
// Helvetica and Times. A character a face lacks is taken from the first font
// fontconfig offers that has it. Each font a glyph comes from is known both
// to cairo (the preview draws with it) and to HarfBuzz (the PDF embeds its
// subset).
#pragma once

#include <cairo.h>
#include <hb.h>

#include <array>
#include <memory>
#include <unordered_map>
#include <vector>

#include "render/side_drawing.h"

namespace render {

class FontLibrary : public Metrics {
 public:
  FontLibrary();
  ~FontLibrary() override;
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  // The glyph that draws a character: font is null when no font has it.
  struct Glyph {
    cairo_font_face_t* font = nullptr;
    unsigned long index = 0;
    double advance = 0;  // em units
    int source = -1;     // the font's number among sources(); -1 with no font
  };
  const Glyph& GlyphFor(const Face& face, char32_t ch);

  // Every font a glyph has come from so far, in the order first met: the
  // font file's face, for embedding.
  const std::vector<hb_face_t*>& sources() const { return sources_; }

  double Advance(const Face& face, char32_t ch) override { return GlyphFor(face, ch).advance; }

 private:
  struct FaceFonts;
  FaceFonts& FontsFor(const Face& face);

  struct Pango;
  std::unique_ptr<Pango> pango_;
  // By family, bold, italic.
  std::array<std::unique_ptr<FaceFonts>, 12> faces_;
  std::unordered_map<hb_face_t*, int> sourceOf_;
  std::vector<hb_face_t*> sources_;  // one reference each
};

}  // namespace render
