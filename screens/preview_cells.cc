#include "screens/preview_cells.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "platform/charset.h"
#include "platform/console.h"
#include "ui/field_editor.h"
#include "ui/form.h"

namespace {

constexpr int kTop = 2, kBottom = 24;  // the sheet's outline
constexpr int kLeft = 1, kFold = 40, kRight = 79;
static_assert(kRight - kFold == kFold - kLeft, "the fold halves the sheet's outline");
constexpr int kLabelRow = 3, kFirstTextRow = 4;
constexpr int kHalfWidth = kFold - kLeft - 1;  // inside a half
constexpr int kTextWidth = kHalfWidth - 2;     // a blank each side

constexpr char kTopLeft = '\xDA', kTopRight = '\xBF', kBottomLeft = '\xC0', kBottomRight = '\xD9';
constexpr char kHorizontal = '\xC4', kVertical = '\xB3', kTopTee = '\xC2', kBottomTee = '\xC1';
constexpr char kNoRule = ':';

// A cell of the text as the screen's code page has it.
char CellOf(char32_t ch) {
  const int cell = charset::UnicodeToCp437(ch);
  return cell >= 32 ? static_cast<char>(cell) : '?';
}

// The lines of one half of the side, top to bottom, each as the columns its
// characters stand in from the half's text edge (or its leftmost character,
// should one stand further left).
std::vector<std::string> HalfLines(const render::SideDrawing& side, bool leftHalf, double edge) {
  const double fold = side.width / 2;
  struct Placed {
    double x, width;
    char32_t ch;
  };
  std::map<double, std::vector<Placed>> byBaseline;
  double leftmost = side.width;
  for (const render::TextRun& run : side.runs) {
    // Fixed-pitch characters are 0.6 em wide; proportional ones about half.
    const double width = run.size * (run.face.family == render::Family::kMono ? 0.6 : 0.5);
    for (const render::PlacedChar& c : run.chars) {
      if ((c.x < fold) != leftHalf || c.ch == U' ') continue;
      byBaseline[run.baseline].push_back({c.x, width, c.ch});
      leftmost = std::min(leftmost, c.x);
    }
  }
  if (edge >= 0 && edge < leftmost) leftmost = edge;
  std::vector<std::string> lines;
  for (auto& [baseline, chars] : byBaseline) {
    std::sort(chars.begin(), chars.end(),
              [](const Placed& a, const Placed& b) { return a.x < b.x; });
    std::string line;
    for (const Placed& c : chars) {
      const long col = std::lround((c.x - leftmost) / c.width);
      if (col >= kTextWidth) break;
      if (col >= static_cast<long>(line.size())) line.resize(static_cast<std::size_t>(col), ' ');
      if (col == static_cast<long>(line.size())) line += CellOf(c.ch);
    }
    lines.push_back(line);
  }
  return lines;
}

// A centre rule stands in the middle fifth of the sheet's width.
bool HasFoldRule(const render::SideDrawing& side) {
  for (const render::Box& box : side.boxes)
    if (box.height > side.height / 2 && std::abs(box.x - side.width / 2) < side.width / 10)
      return true;
  return false;
}

void DrawHalf(const render::SideDrawing& side, const HalfLabel& label, bool leftHalf, double edge) {
  const int first = (leftHalf ? kLeft : kFold) + 1;
  if (label.text.empty()) return;
  const std::string shown = label.text.substr(0, kHalfWidth);
  WriteAt(first + (kHalfWidth - static_cast<int>(shown.size())) / 2, kLabelRow, shown);
  int row = kFirstTextRow;
  for (const std::string& line : HalfLines(side, leftHalf, edge)) {
    if (row >= kBottom) break;
    WriteAt(first + 1, row++, line);
  }
}

}  // namespace

void DrawSideInCells(const render::SideDrawing& side, const HalfLabel& left, const HalfLabel& right,
                     double leftEdge, double rightEdge) {
  const char fold = HasFoldRule(side) ? kVertical : kNoRule;
  const std::string across = RepeatChar(kHorizontal, kHalfWidth);
  WriteAt(kLeft, kTop, std::string(1, kTopLeft) + across + kTopTee + across + kTopRight);
  for (int row = kTop + 1; row < kBottom; ++row) {
    const std::string inside(kHalfWidth, ' ');
    WriteAt(kLeft, row, std::string(1, kVertical) + inside + fold + inside + kVertical);
  }
  WriteAt(kLeft, kBottom,
          std::string(1, kBottomLeft) + across + kBottomTee + across + kBottomRight);
  DrawHalf(side, left, true, leftEdge);
  DrawHalf(side, right, false, rightEdge);
}
