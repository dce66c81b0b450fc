/*
 * Records which glyphs of each font a document draws, then embeds those fonts, cut down to these
 * glyphs, as composite fonts with two-byte codes. Use and Name serve while pages are drawn, giving
 * the width and the resource name that the page content must agree with. Write comes after the
 * last Use, since it takes the glyph sets as they then stand, and returns the entries of a /Font
 * dictionary. Character codes are the font's own glyph ids throughout, so pages can be written
 * before the subsets exist.
 */
#include "render/pdf_fonts.h"

#include <hb-ot.h>
#include <hb-subset.h>

#include <cmath>

namespace render {
namespace {

// A table of the font, empty when it has none.
std::string Table(hb_face_t* face, hb_tag_t tag) {
  // Tag 0 asks for the whole font file, which Program wants of a TrueType subset. The bytes are
  // copied out before the blob is released.
  hb_blob_t* blob = tag ? hb_face_reference_table(face, tag) : hb_face_reference_blob(face);
  unsigned length = 0;
  const char* data = hb_blob_get_data(blob, &length);
  std::string bytes(data ? data : "", data ? length : 0);
  hb_blob_destroy(blob);
  return bytes;
}

// Font tables are big-endian: the bytes FF 38 read as -200. A table too short gives 0.
int Int16At(const std::string& table, size_t at) {
  if (table.size() < at + 2) return 0;
  return int16_t(uint16_t(uint8_t(table[at]) << 8 | uint8_t(table[at + 1])));
}

// The font's PostScript name, as a PDF name may spell it.
std::string PostScriptName(hb_face_t* face) {
  char name[128];
  unsigned length = sizeof name;
  hb_ot_name_get_utf8(face, HB_OT_NAME_ID_POSTSCRIPT_NAME, HB_LANGUAGE_INVALID, &length, name);
  std::string out;
  for (unsigned i = 0; i < length && name[i]; ++i) {
    char c = name[i];
    bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                 c == '-' || c == '_' || c == '.';
    out += plain ? c : '_';
  }
  return out.empty() ? "Font" : out;
}

void AppendHex4(std::string* out, unsigned value) {
  static const char kHex[] = "0123456789ABCDEF";
  for (int shift = 12; shift >= 0; shift -= 4) *out += kHex[(value >> shift) & 0xF];
}

// The character as UTF-16BE hex digits.
void AppendUtf16(std::string* out, char32_t ch) {
  if (ch >= 0x10000 && ch <= 0x10FFFF) {
    ch -= 0x10000;
    AppendHex4(out, 0xD800 + unsigned(ch >> 10));
    AppendHex4(out, 0xDC00 + unsigned(ch & 0x3FF));
  } else {
    AppendHex4(out, ch > 0xFFFF ? 0xFFFD : unsigned(ch));
  }
}

}  // namespace

PdfFonts::Used& PdfFonts::UsedOf(int source) {
  // slot_ maps a source to its place in used_, -1 while unseen, so names follow first use: if
  // source 7 comes first, it is /F0.
  if (size_t(source) >= slot_.size()) slot_.resize(size_t(source) + 1, -1);
  int& slot = slot_[size_t(source)];
  if (slot < 0) {
    slot = int(used_.size());
    Used used;
    used.source = source;
    used.name = "/F" + std::to_string(slot);
    used_.push_back(std::move(used));
  }
  return used_[size_t(slot)];
}

int PdfFonts::Use(int source, unsigned gid, char32_t ch, double advance) {
  // The first call for a glyph settles its character and width; later ones change nothing and get
  // that first width back, the one /W will state. The advance must be in thousandths of an em, as
  // it goes into /W unscaled: 599.6 becomes 600.
  auto [glyph, added] = UsedOf(source).glyphs.emplace(gid, Glyph{ch, int(std::lround(advance))});
  return glyph->second.width;
}

// Asking for a name registers the font too, so Write puts it in the file even if no glyph was
// used.
const std::string& PdfFonts::Name(int source) { return UsedOf(source).name; }

std::string PdfFonts::Write(PdfFile& file) {
  std::string entries;
  for (const Used& used : used_) {
    entries += used.name;
    entries += ' ';
    entries += std::to_string(WriteFont(file, used));
    entries += " 0 R";
  }
  return entries;
}

int PdfFonts::WriteFont(PdfFile& file, const Used& used) {
  hb_face_t* face = faces_[size_t(used.source)];
  const bool trueType = !Table(face, HB_TAG('g', 'l', 'y', 'f')).empty();
  const std::string program = Program(face, trueType, used.glyphs);
  // A subset's name begins with a tag of six letters, here from its glyphs.
  uint64_t tag = 0x9E3779B97F4A7C15 * uint64_t(used.source + 1);
  // Mixing in each glyph id makes the tag follow the subset, not just the font.
  for (const auto& [gid, glyph] : used.glyphs) tag = (tag ^ gid) * 0x100000001b3;
  std::string baseFont = "/";
  for (int i = 0; i < 6; ++i, tag /= 26) baseFont += char('A' + tag % 26);
  baseFont += '+' + PostScriptName(face);

  // Reserved up front, as the objects name one another by number. A fontFile of 0 can mean none,
  // since object 0 heads the free list.
  const int type0 = file.Reserve(), cidFont = file.Reserve(), descriptor = file.Reserve();
  const int toUnicode = file.Reserve();
  const int fontFile = program.empty() ? 0 : file.Reserve();
  std::string d = Descriptor(face, baseFont);
  if (fontFile) {
    d += (trueType ? "/FontFile2 " : "/FontFile3 ") + std::to_string(fontFile) + " 0 R";
  }
  file.Object(descriptor, d + ">>");
  if (fontFile) file.Stream(fontFile, trueType ? "" : "/Subtype/CIDFontType0C", program);

  std::string c = "<</Type/Font/Subtype/";
  c += trueType ? "CIDFontType2" : "CIDFontType0";
  c += "/BaseFont" + baseFont +
       "/CIDSystemInfo<</Registry(Adobe)/Ordering(Identity)/Supplement 0>>/FontDescriptor " +
       std::to_string(descriptor) + " 0 R/W" + Widths(used.glyphs);
  // Code, CID and glyph id are one number, which holds because Program keeps the ids.
  if (trueType) c += "/CIDToGIDMap/Identity";
  file.Object(cidFont, c + ">>");
  file.Stream(toUnicode, "", ToUnicode(used.glyphs));
  file.Object(type0, "<</Type/Font/Subtype/Type0/BaseFont" + baseFont +
                         "/Encoding/Identity-H/DescendantFonts[" + std::to_string(cidFont) +
                         " 0 R]/ToUnicode " + std::to_string(toUnicode) + " 0 R>>");
  return type0;
}

std::string PdfFonts::Program(hb_face_t* face, bool trueType, const Glyphs& glyphs) {
  const hb_tag_t cff = HB_TAG('C', 'F', 'F', ' ');
  std::string program;
  if (hb_subset_input_t* input = hb_subset_input_create_or_fail()) {
    hb_set_t* set = hb_subset_input_glyph_set(input);
    // Glyph 0 is what a reader shows for a missing glyph, so it stays in.
    hb_set_add(set, 0);
    for (const auto& [gid, glyph] : glyphs) hb_set_add(set, gid);
    // Page content uses the font's original ids; renumbered glyphs would show as other characters.
    hb_subset_input_set_flags(input, HB_SUBSET_FLAGS_RETAIN_GIDS);
    if (hb_face_t* subset = hb_subset_or_fail(face, input)) {
      // /FontFile2 takes a whole TrueType file, /FontFile3 here the bare CFF table.
      program = Table(subset, trueType ? 0 : cff);
      hb_face_destroy(subset);
    }
    hb_subset_input_destroy(input);
  }
  // Without a subset, CFF outlines go whole; a TrueType file, which may be
  // one font of a collection, is left for the reader to find.
  if (program.empty() && !trueType) program = Table(face, cff);
  return program;
}

// The dictionary comes back open, so that WriteFont can add the font file before closing it.
std::string PdfFonts::Descriptor(hb_face_t* face, const std::string& baseFont) {
  // The figures in thousandths of an em.
  hb_font_t* font = hb_font_create(face);
  // A new HarfBuzz font is scaled to the face's units per em: at 2048 units an ascender of 1901
  // becomes 928. The fallbacks are in thousandths already and skip the factor.
  const double em = 1000.0 / std::max(1u, hb_face_get_upem(face));
  auto metric = [&](hb_ot_metrics_tag_t which, double fallback) {
    hb_position_t value = 0;
    return hb_ot_metrics_get_position(font, which, &value) ? std::lround(value * em)
                                                           : std::lround(fallback);
  };
  const long ascent = metric(HB_OT_METRICS_TAG_HORIZONTAL_ASCENDER, 800);
  const long descent = metric(HB_OT_METRICS_TAG_HORIZONTAL_DESCENDER, -200);
  const long capHeight = metric(HB_OT_METRICS_TAG_CAP_HEIGHT, double(ascent));
  const double italicAngle = hb_style_get_value(font, HB_STYLE_TAG_SLANT_ANGLE);
  hb_font_destroy(font);
  const std::string head = Table(face, HB_TAG('h', 'e', 'a', 'd'));
  const std::string post = Table(face, HB_TAG('p', 'o', 's', 't'));
  // Bytes 12 to 15 of post are its isFixedPitch field, where a nonzero value means yes.
  const bool fixedPitch = post.size() >= 16 && (post[12] | post[13] | post[14] | post[15]) != 0;
  // Symbolic: the glyphs are named by id, not by a standard encoding.
  const int flags = 4 | (fixedPitch ? 1 : 0) | (italicAngle != 0 ? 64 : 0);

  std::string d = "<</Type/FontDescriptor/FontName" + baseFont + "/Flags " + std::to_string(flags);
  d += "/FontBBox[";
  // head holds xMin, yMin, xMax and yMax at 36 to 42, the order /FontBBox wants; without the table
  // they come out as 0.
  for (size_t at = 36; at <= 42; at += 2) {
    if (at > 36) d += ' ';
    AppendPdfNumber(&d, Int16At(head, at) * em, 0);
  }
  d += "]/ItalicAngle ";
  AppendPdfNumber(&d, italicAngle, 2);
  d += "/Ascent " + std::to_string(ascent) + "/Descent " + std::to_string(descent) + "/CapHeight " +
       std::to_string(capHeight) + "/StemV 80";
  return d;
}

std::string PdfFonts::Widths(const Glyphs& glyphs) {
  // Runs of consecutive ids together.
  std::string widths = "[";
  unsigned next = 0;
  bool open = false;
  for (const auto& [gid, glyph] : glyphs) {
    // Ids 3, 4 and 9 with widths 600, 600 and 500 give [3[600 600]9[500]]. open is tested too
    // because next starts at 0, which a first glyph 0 would match with no bracket open.
    if (!open || gid != next) {
      if (open) widths += ']';
      widths += std::to_string(gid) + '[';
      open = true;
    } else {
      widths += ' ';
    }
    widths += std::to_string(glyph.width);
    next = gid + 1;
  }
  if (open) widths += ']';
  return widths + ']';
}

std::string PdfFonts::ToUnicode(const Glyphs& glyphs) {
  std::string cmap =
      "/CIDInit/ProcSet findresource begin\n12 dict begin\nbegincmap\n"
      "/CIDSystemInfo<</Registry(Adobe)/Ordering(UCS)/Supplement 0>>def\n"
      "/CMapName/Adobe-Identity-UCS def\n/CMapType 2 def\n"
      "1 begincodespacerange\n<0000><FFFF>\nendcodespacerange\n";
  // At most a hundred to a block.
  size_t left = glyphs.size(), inBlock = 0;
  for (const auto& [gid, glyph] : glyphs) {
    // A block states its count ahead, hence left: 250 glyphs make blocks of 100, 100 and 50, and
    // an empty set makes none.
    if (inBlock == 0) cmap += std::to_string(std::min<size_t>(left, 100)) + " beginbfchar\n";
    cmap += '<';
    AppendHex4(&cmap, gid);
    cmap += "><";
    AppendUtf16(&cmap, glyph.ch);
    cmap += ">\n";
    --left;
    if (++inBlock == 100 || left == 0) {
      cmap += "endbfchar\n";
      inBlock = 0;
    }
  }
  return cmap + "endcmap\nCMapName currentdict/CMap defineresource pop\nend\nend\n";
}

}  // namespace render
