/*
 * Writes a side's content stream into out_: the boxes, then one text object that Run fills run by
 * run. The text members mirror what a PDF reader holds after reading out_ so far, so font, size
 * and scale are written only when they change, and penX_ tells how far a character stands from
 * where the widths put it. That state starts afresh with each Content call, while the glyphs
 * DrawnFor has found are kept from page to page.
 */
#include "render/pdf_page.h"

#include <algorithm>
#include <cmath>

#include "render/pdf_file.h"

namespace render {
namespace {

size_t SlotOf(const Face& face) {
  // Family 2 in bold italic gives 2 * 4 + 2 + 1 = 11, the last row of latin_; a further family
  // needs more rows there.
  return size_t(face.family) * 4 + (face.bold ? 2 : 0) + (face.italic ? 1 : 0);
}

double Rounded(double value, double scale) { return std::round(value * scale) / scale; }

// Points past which nothing stands on any sheet.
constexpr double kFar = 1e6;

}  // namespace

const PdfPage::Drawn& PdfPage::DrawnFor(const Face& face, char32_t ch) {
  const size_t slot = SlotOf(face);
  Drawn* drawn = nullptr;
  if (ch < 256) {
    drawn = &latin_[slot][ch];
  } else {
    // The slot fills the upper 32 bits: U+2014 in slot 5 has the key 0x500002014.
    drawn = &others_[uint64_t(slot) << 32 | ch];
  }
  if (drawn->source == kUnknown) {
    const FontLibrary::Glyph& g = fonts_.GlyphFor(face, ch);
    // kNone is kept as well, so a character without a font is looked up only once.
    drawn->source = g.font ? g.source : kNone;
    if (drawn->source >= 0) {
      drawn->gid = unsigned(g.index);
      drawn->width = used_.Use(g.source, drawn->gid, ch, g.advance * 1000);
    }
  }
  return *drawn;
}

std::string PdfPage::Content(const SideDrawing& side) {
  out_.clear();
  double gray = 0;
  for (const Box& box : side.boxes) {
    // Written as a negated "less than" so that a NaN, which compares false, is skipped too.
    if (!(std::fabs(box.x) < kFar && std::fabs(box.y) < kFar && std::fabs(box.width) < kFar &&
          std::fabs(box.height) < kFar)) {
      continue;
    }
    const double boxGray = std::isfinite(box.gray) ? std::clamp(box.gray, 0.0, 1.0) : 0;
    if (boxGray != gray) {
      gray = boxGray;
      AppendPdfNumber(&out_, gray);
      out_ += " g\n";
    }
    AppendPdfNumber(&out_, box.x);
    out_ += ' ';
    // PDF counts y upwards from the bottom and wants the box's lower edge: on a side 612 high, a
    // box at 20 of height 0.5 goes to 591.5.
    AppendPdfNumber(&out_, side.height - box.y - box.height);
    out_ += ' ';
    AppendPdfNumber(&out_, box.width);
    out_ += ' ';
    AppendPdfNumber(&out_, box.height);
    out_ += " re f\n";
  }
  if (side.runs.empty()) return out_;
  // Text is filled with the same grey as the boxes, so it is set back to black.
  if (gray != 0) out_ += "0 g\n";
  out_ += "BT\n";
  font_ = -1;
  size_ = 0;
  scale_ = 100;
  lineX_ = lineY_ = penX_ = 0;
  inArray_ = inString_ = false;
  for (const TextRun& run : side.runs) Run(run, side.height);
  EndArray();
  out_ += "ET\n";
  return out_;
}

void PdfPage::Run(const TextRun& run, double pageHeight) {
  bool placed = false;
  // Rounded to the four decimals SetFont writes, so that unit_ is worked out from the size the
  // reader sees.
  const double size = Rounded(run.size, 1e4);
  const double scale = Rounded(run.stretch * 100, 1e4);
  const double y = pageHeight - run.baseline;
  // Text of no size, or of no place, shows nothing.
  if (!(size > 0 && size < kFar && scale > 0 && scale < kFar && std::fabs(y) < kFar)) return;
  const std::array<Drawn, 256>& latin = latin_[SlotOf(run.face)];
  for (const PlacedChar& c : run.chars) {
    if (!(std::fabs(c.x) < kFar)) continue;
    const Drawn& drawn =
        c.ch < 256 && latin[c.ch].source != kUnknown ? latin[c.ch] : DrawnFor(run.face, c.ch);
    if (drawn.source < 0) continue;
    // A character far from the last (or before it, by more than a line)
    // is placed anew.
    if (!placed || std::fabs(c.x - penX_) > 1000) {
      placed = true;
      // Td, Tf and Tz cannot stand inside a TJ array, so it is closed before any of them.
      EndArray();
      Move(c.x, y);
    }
    if (drawn.source != font_ || size != size_ || scale != scale_) {
      EndArray();
      SetFont(drawn.source, size, scale);
    }
    if (!inArray_) {
      out_ += '[';
      inArray_ = true;
    }
    // In thousandths of an em, as the displacement is given.
    const double shift = (penX_ - c.x) / unit_;
    if (shift >= 0.5 || shift <= -0.5) {
      const double whole = std::round(shift);
      if (inString_) {
        out_ += ')';
        inString_ = false;
      }
      AppendPdfNumber(&out_, whole, 0);
      penX_ -= whole * unit_;
    }
    if (!inString_) {
      out_ += '(';
      inString_ = true;
    }
    AppendId(drawn.gid);
    penX_ += drawn.width * unit_;
  }
}

void PdfPage::AppendId(unsigned gid) {
  // Room for both bytes of the id with a backslash before each.
  char bytes[4];
  size_t n = 0;
  for (char byte : {char(gid >> 8), char(gid & 0xFF)}) {
    switch (byte) {
      case '(':
      case ')':
      case '\\':
        bytes[n++] = '\\';
        bytes[n++] = byte;
        break;
      case '\r':  // a bare one would be read as the end of a line
        bytes[n++] = '\\';
        bytes[n++] = 'r';
        break;
      default:
        bytes[n++] = byte;
    }
  }
  out_.append(bytes, n);
}

void PdfPage::EndArray() {
  if (inString_) out_ += ')';
  if (inArray_) out_ += "]TJ\n";
  inArray_ = inString_ = false;
}

void PdfPage::SetFont(int source, double size, double scale) {
  if (source != font_ || size != size_) {
    out_ += used_.Name(source);
    out_ += ' ';
    AppendPdfNumber(&out_, size, 4);
    out_ += " Tf\n";
  }
  if (scale != scale_) {
    AppendPdfNumber(&out_, scale, 4);
    out_ += " Tz\n";
  }
  font_ = source;
  size_ = size;
  scale_ = scale;
  // Size 10 at a scale of 200 percent gives 0.02 points.
  unit_ = size * scale / 100 / 1000;
}

void PdfPage::Move(double x, double y) {
  // Offsets from where the line stands as written, so that no rounding
  // adds up.
  const double dx = Rounded(x - lineX_, 1e3), dy = Rounded(y - lineY_, 1e3);
  lineX_ += dx;
  lineY_ += dy;
  // The pen stands where the written offsets lead, not at x, so Run measures its first shift from
  // the true place.
  penX_ = lineX_;
  AppendPdfNumber(&out_, dx);
  out_ += ' ';
  AppendPdfNumber(&out_, dy);
  out_ += " Td\n";
}

}  // namespace render
