// A sheet side as a PDF page's content stream, written directly: the boxes
// filled in their greys (re f), then one text object of the text runs, each
// placed by its offset from the run before (Td) and shown as glyph ids
// (TJ), with a displacement wherever a character stands off from where the
// font's width would put it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>

#include "render/font_library.h"
#include "render/pdf_fonts.h"
#include "render/side_drawing.h"

namespace render {

class PdfPage {
 public:
  PdfPage(FontLibrary& fonts, PdfFonts& used) : fonts_(fonts), used_(used) {}

  // The content stream of a side, not yet compressed; the fonts it names
  // are noted as used.
  std::string Content(const SideDrawing& side);

 private:
  // A character of a face as the page draws it.
  static constexpr int kNone = -1, kUnknown = -2;
  struct Drawn {
    int source = kUnknown;  // the font, kNone when no font has it
    unsigned gid = 0;
    int width = 0;  // thousandths of an em
  };
  const Drawn& DrawnFor(const Face& face, char32_t ch);
  void Run(const TextRun& run, double pageHeight);
  void AppendId(unsigned gid);
  void EndArray();
  void SetFont(int source, double size, double scale);
  void Move(double x, double y);

  FontLibrary& fonts_;
  PdfFonts& used_;
  // By face, for the first 256 characters; the rest by face and character.
  std::array<std::array<Drawn, 256>, 12> latin_;
  std::unordered_map<uint64_t, Drawn> others_;

  std::string out_;
  // The text state as written so far on this page.
  int font_ = -1;
  double size_ = 0, scale_ = 100;  // Tf's size; Tz's horizontal scale, in percent
  double unit_ = 0;                // points a thousandth of an em moves the pen
  double lineX_ = 0, lineY_ = 0;   // the start of the line
  double penX_ = 0;                // where the next glyph would go
  bool inArray_ = false;           // a TJ array is open
  bool inString_ = false;          // and a string in it
};

}  // namespace render
