// The built-in faces through fontconfig and pango: Nimbus Mono PS for the
// Courier-metric face, Nimbus Sans and Nimbus Roman (fonts-urw-base35) for
// Helvetica and Times. A character a face lacks is taken from the first font
// fontconfig offers that has it.
#pragma once

#include <cairo.h>

#include <array>
#include <memory>
#include <unordered_map>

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
  };
  const Glyph& GlyphFor(const Face& face, char32_t ch);

  double Advance(const Face& face, char32_t ch) override { return GlyphFor(face, ch).advance; }

 private:
  struct FaceFonts;
  FaceFonts& FontsFor(const Face& face);

  struct Pango;
  std::unique_ptr<Pango> pango_;
  // By family, bold, italic.
  std::array<std::unique_ptr<FaceFonts>, 12> faces_;
};

}  // namespace render
