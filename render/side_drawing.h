// What one printed sheet side holds, ready to draw: text runs and filled
// rectangles in points from the top-left corner of the physical sheet.
#pragma once

#include <vector>

namespace render {

// The built-in faces the PCL typefaces are drawn with.
enum class Family { kMono, kSans, kSerif };

struct Face {
  Family family = Family::kMono;
  bool bold = false;
  bool italic = false;
  bool operator==(const Face&) const = default;
};

struct PlacedChar {
  char32_t ch = 0;
  double x = 0;  // left edge of the character's cell, on the run's baseline
};

// Characters of one face and size on one baseline.
struct TextRun {
  Face face;
  double size = 0;  // em size in points
  double baseline = 0;
  // The glyphs' widths scaled by this: a wide character fills its two
  // columns, so that its line reads back without gaps.
  double stretch = 1;
  std::vector<PlacedChar> chars;
};

struct Box {
  double x = 0, y = 0, width = 0, height = 0;
  double gray = 0;  // 0 black ... 1 white
};

struct SideDrawing {
  double width = 0, height = 0;  // the sheet as it lies in the printer's output, landscape or not
  std::vector<TextRun> runs;
  std::vector<Box> boxes;  // rules and underlines
};

// The advance of a character in a face, for text set in the font's own
// widths, in em units.
class Metrics {
 public:
  virtual ~Metrics() = default;
  virtual double Advance(const Face& face, char32_t ch) = 0;
};

}  // namespace render
