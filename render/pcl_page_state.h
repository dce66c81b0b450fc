// What a LaserJet keeps between the bytes of a stream: the job's modes, the
// logical page with its margins and cursor, the primary font and the
// rectangle to fill. PageState{paper} is the printer after a reset (ESC E);
// every default is written here once. Lengths are decipoints (1/720 inch).
#pragma once

#include <vector>

#include "platform/paper_size.h"
#include "render/pcl_units.h"
#include "render/symbol_sets.h"

namespace render {

// The characteristics of the primary font, as ESC ( s selects them.
struct FontState {
  SymbolSet symbols = SymbolSet::kLatin1;
  bool proportional = false;
  double pitch = 10;   // characters per inch
  double height = 12;  // points
  int style = 0;       // upright; italic when style % 4 is not 0
  int weight = 0;      // medium; bold above 0
  int typeface = 3;    // Courier
};

struct CursorPosition {
  double x = 0, y = 0;
};

struct PageState {
  // paper: the size in the tray; a reset keeps the size last selected.
  explicit PageState(paper::Size paper);

  // A new logical page's margins, text length and cursor: what a reset, an
  // orientation and a page size bring.
  void StartLogicalPage();
  // A top margin brings the default text length: whole lines that fit above
  // half an inch from the foot of the page.
  void SetTopMargin(double topMargin);
  // The font's characteristics changed: the HMI comes from the new font.
  void FontChanged();

  double PageWidth() const;   // the logical page; the sheet less its unprintable edges
  double PageLength() const;  // the logical page
  // Points from the sheet's left edge of a logical x.
  double SheetX(double logicalX) const;
  // Where the first line's baseline stands below the top margin.
  double TopOfText() const { return 0.75 * vmi; }

  // Job control.
  int copies = 1;
  bool duplex = false;
  double unitsPerInch = 300;  // PCL units, for *p#X, *p#Y, *c#A, *c#B

  // Page control.
  paper::Size paper;
  bool landscape = false;
  bool perforationSkip = true;
  double top = 0;              // top margin, from the logical page's top
  double textLength = 0;       // from the top margin
  double left = 0, right = 0;  // margins, from the logical page's left edge
  double vmi = pcl_units::kInch / 6;
  double hmi = 72;
  bool hmiStale = true;       // the font changed since hmi was taken from it
  bool hmiByCommand = false;  // hmi came from ESC &k#H, not from the font

  // Cursor positioning.
  double x = 0, y = 0;                 // y from the top margin, on the baseline
  std::vector<CursorPosition> pushed;  // ESC &f0S, ESC &f1S
  int lineTermination = 0;             // ESC &k#G: what CR, LF and FF also do
  bool wrap = false;                   // end-of-line wrap
  double lastAdvance = 0;              // how far a backspace moves back

  // Font selection.
  FontState font;
  bool underline = false;

  // Rectangles.
  double rectWidth = 0, rectHeight = 0;
  double shading = 0;  // percent, for area fill pattern 2
};

inline double PageState::PageWidth() const {
  if (paper == paper::Size::kA4) return landscape ? 8133.6 : 5611.2;
  return landscape ? 7632 : 5760;
}

inline double PageState::PageLength() const {
  return (landscape ? paper::WidthPoints(paper) : paper::HeightPoints(paper)) * pcl_units::kPoint;
}

}  // namespace render
