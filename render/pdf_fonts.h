// The fonts a PDF's pages use, embedded at the end as subsets made by
// HarfBuzz's subsetter: each a Type0 font of glyph ids (Identity-H) over a
// CIDFontType2 (TrueType outlines) or a CIDFontType0 with its CFF (the URW
// OpenType faces), with the glyphs' widths and a ToUnicode map from each
// glyph to the character it was drawn for, so that a reader copies out the
// text. A subset keeps its glyphs' ids, so that pages written before the
// last glyph is known name them as the whole font does.
#pragma once

#include <hb.h>

#include <map>
#include <string>
#include <vector>

#include "render/pdf_file.h"

namespace render {

class PdfFonts {
 public:
  // faces: the font files by number, as the pages name them; they must
  // outlive this.
  explicit PdfFonts(const std::vector<hb_face_t*>& faces) : faces_(faces) {}

  // Notes that a page draws glyph `gid` of font `source` for character
  // `ch`, with its advance in thousandths of an em; gives that advance as
  // the PDF's widths say it, which a page's positions count with.
  int Use(int source, unsigned gid, char32_t ch, double advance);
  // The resource name of a font, "/F0" for the first used.
  const std::string& Name(int source);

  // Writes every font used and gives the entries of the pages' /Font
  // dictionary.
  std::string Write(PdfFile& file);

 private:
  struct Glyph {
    char32_t ch = 0;
    int width = 0;
  };
  using Glyphs = std::map<unsigned, Glyph>;  // by id
  struct Used {
    int source = 0;
    std::string name;
    Glyphs glyphs;
  };
  Used& UsedOf(int source);
  // The Type0 font's number.
  int WriteFont(PdfFile& file, const Used& used);
  // The subset's font program: a TrueType file, or the CFF table of an
  // OpenType one; empty when there is none to embed.
  static std::string Program(hb_face_t* face, bool trueType, const Glyphs& glyphs);
  // The font descriptor's dictionary but its font file and closing ">>".
  static std::string Descriptor(hb_face_t* face, const std::string& baseFont);
  static std::string Widths(const Glyphs& glyphs);
  static std::string ToUnicode(const Glyphs& glyphs);

  const std::vector<hb_face_t*>& faces_;
  std::vector<int> slot_;  // by source: its place in used_, or -1
  std::vector<Used> used_;
};

}  // namespace render
