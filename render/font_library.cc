/*
 * Finds the glyph that draws a character in a given face, together with its advance in em units
 * and the number of the font it came from. GlyphFor gets the face's fontset from FontsFor, which
 * loads it on first use, lets Pango pick a font for the character, and reads index and advance
 * through cairo. Answers are cached per face, while the numbering of fonts in sources_ is shared
 * by all faces and only grows.
 */
#include "render/font_library.h"

#include <pango/pangocairo.h>

#include <string>
#include <vector>

#include "platform/charset.h"

namespace render {
namespace {

// Fonts are loaded at this size so that advances come out in 1/1000 em.
constexpr int kLoadSize = 1000;

const char* FamilyName(Family family) {
  switch (family) {
    case Family::kMono:
      return "Nimbus Mono PS";
    case Family::kSans:
      return "Nimbus Sans";
    case Family::kSerif:
      return "Nimbus Roman";
  }
  return "Nimbus Mono PS";
}

// The glyph index of a character in one font; 0 when it has none.
unsigned long GlyphIndex(cairo_scaled_font_t* font, char32_t ch) {
  std::string text = charset::EncodeUtf8(ch);
  cairo_glyph_t* glyphs = nullptr;
  int count = 0;
  cairo_status_t status = cairo_scaled_font_text_to_glyphs(
      font, 0, 0, text.data(), int(text.size()), &glyphs, &count, nullptr, nullptr, nullptr);
  // A character that turns into several glyphs counts as having none, because a Glyph holds a
  // single index.
  unsigned long index = status == CAIRO_STATUS_SUCCESS && count == 1 ? glyphs[0].index : 0;
  cairo_glyph_free(glyphs);
  return index;
}

}  // namespace

struct FontLibrary::Pango {
  PangoFontMap* map = nullptr;
  PangoContext* context = nullptr;
  Pango() {
    map = pango_cairo_font_map_new();
    context = pango_font_map_create_context(map);
    pango_cairo_context_set_resolution(context, 72);
    // Unhinted metrics: advances as the font designs them, at any size.
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    pango_cairo_context_set_font_options(context, options);
    // Pango keeps its own copy of the options, so this one can go at once.
    cairo_font_options_destroy(options);
  }
  ~Pango() {
    g_object_unref(context);
    g_object_unref(map);
  }
};

// The nodes of an unordered_map do not move, so a Glyph reference handed out by GlyphFor stays
// good while more characters are added.
struct FontLibrary::FaceFonts {
  PangoFontset* set = nullptr;
  std::unordered_map<char32_t, Glyph> glyphs;
  std::vector<cairo_font_face_t*> held;  // one reference per face a glyph names
  ~FaceFonts() {
    for (cairo_font_face_t* f : held) cairo_font_face_destroy(f);
    if (set) g_object_unref(set);
  }
};

FontLibrary::FontLibrary() : pango_(std::make_unique<Pango>()) {}
FontLibrary::~FontLibrary() {
  for (auto& f : faces_) f.reset();
  for (hb_face_t* face : sources_) hb_face_destroy(face);
}

FontLibrary::FaceFonts& FontLibrary::FontsFor(const Face& face) {
  // Family value 1 in bold italic gives 1 * 4 + 2 + 1 = 7. With 12 slots in faces_, a family's
  // value must stay below 3.
  size_t slot = size_t(face.family) * 4 + (face.bold ? 2 : 0) + (face.italic ? 1 : 0);
  std::unique_ptr<FaceFonts>& fonts = faces_[slot];
  if (!fonts) {
    fonts = std::make_unique<FaceFonts>();
    PangoFontDescription* desc = pango_font_description_new();
    pango_font_description_set_family(desc, FamilyName(face.family));
    pango_font_description_set_weight(desc, face.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(desc, face.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    pango_font_description_set_absolute_size(desc, kLoadSize * PANGO_SCALE);
    fonts->set = pango_font_map_load_fontset(pango_->map, pango_->context, desc,
                                             pango_language_from_string("en"));
    pango_font_description_free(desc);
  }
  return *fonts;
}

const FontLibrary::Glyph& FontLibrary::GlyphFor(const Face& face, char32_t ch) {
  FaceFonts& fonts = FontsFor(face);
  auto found = fonts.glyphs.find(ch);
  if (found != fonts.glyphs.end()) return found->second;
  Glyph glyph;
  PangoFont* font = fonts.set ? pango_fontset_get_font(fonts.set, ch) : nullptr;
  if (font) {
    cairo_scaled_font_t* scaled = pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(font));
    if (scaled && cairo_scaled_font_status(scaled) == CAIRO_STATUS_SUCCESS) {
      glyph.index = GlyphIndex(scaled, ch);
      if (glyph.index != 0) {
        // The scaled font belongs to the Pango font released below, so the face needs a reference
        // of its own; held gives it back.
        glyph.font = cairo_font_face_reference(cairo_scaled_font_get_font_face(scaled));
        fonts.held.push_back(glyph.font);
        cairo_glyph_t g = {glyph.index, 0, 0};
        cairo_text_extents_t extents;
        cairo_scaled_font_glyph_extents(scaled, &g, 1, &extents);
        glyph.advance = extents.x_advance / kLoadSize;
        // Pango's HarfBuzz face of the font reads the font file itself.
        hb_face_t* face = hb_font_get_face(pango_font_get_hb_font(font));
        // emplace leaves a known face's number alone; a new face gets the current size of
        // sources_, which is its position after the push.
        auto [known, added] = sourceOf_.emplace(face, int(sources_.size()));
        // The reference also keeps the face's address from being reused, which would make
        // sourceOf_ take another font for this one.
        if (added) sources_.push_back(hb_face_reference(face));
        glyph.source = known->second;
      }
    }
    g_object_unref(font);
  }
  // This also covers a font that was offered but gave no index. The blank answer is cached like
  // any other, so the search is not repeated.
  if (!glyph.font) glyph.advance = 0.6;  // nothing to draw; the cell stays
  return fonts.glyphs.emplace(ch, glyph).first->second;
}

}  // namespace render
