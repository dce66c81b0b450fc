// The escape sequences the page model answers: what each one changes.
#include <algorithm>

#include "render/pcl_interpreter.h"
#include "render/pcl_units.h"

namespace render {
namespace {

using namespace pcl_units;

// Fits the completion screen's 73 columns.
constexpr char kSoftFontNote[] =
    "Soft fonts cannot be drawn in a PDF: the nearest built-in font stands in.";

}  // namespace

void PclInterpreter::TwoCharacter(char command) {
  switch (command) {
    case 'E':
      EjectIfMarked();
      Reset();
      return;
    case '9':
      left_ = 0;
      right_ = PageWidth();
      return;
    case '=':
      y_ += vmi_ / 2;
      return;
    default:
      return;  // display functions, self test: nothing on the page
  }
}

void PclInterpreter::Parameter(const PclParameter& p) {
  switch (p.prefix) {
    case '&':
      switch (p.group) {
        case 'l':
          PageControl(p);
          return;
        case 'a':
          Position(p);
          return;
        case 'k':
          if (p.letter == 'H' && p.value >= 0) {
            hmi_ = p.value * kInch / 120;  // kept as given, not rounded
            hmiStale_ = false;
            hmiByCommand_ = true;
          }
          if (p.letter == 'G' && p.value >= 0 && p.value <= 3) lineTermination_ = int(p.value);
          if (p.letter == 'S') SetPitch(p.value == 2 ? 16.67 : p.value == 4 ? 12 : 10);
          return;
        case 'd':
          if (p.letter == 'D' || p.letter == '@') underline_ = p.letter == 'D';
          return;
        case 's':
          if (p.letter == 'C') wrap_ = p.value == 0;
          return;
        case 'f':
          if (p.letter == 'S' && p.value == 0 && pushed_.size() < kCursorStackDepth) {
            pushed_.push_back({x_, y_});
          } else if (p.letter == 'S' && p.value == 1 && !pushed_.empty()) {
            x_ = pushed_.back().x;
            y_ = pushed_.back().y;
            pushed_.pop_back();
          }
          return;
        case 'u':
          if (p.letter == 'D' && p.value >= 96 && p.value <= 7200) unitsPerInch_ = p.value;
          return;
      }
      return;
    case '(':
      if (p.group == 's') {
        FontParameter(p);
      } else if (p.group == 0 && p.letter == 'X') {
        Note(kSoftFontNote);  // a downloaded font chosen by its number
      } else if (p.group == 0 && p.letter != '@') {
        font_.symbols = SymbolSetFor(static_cast<int>(p.value), p.letter);
        FontChanged();
      }
      return;
    case '*':
      if (p.group == 'c') RectangleOrFont(p);
      if (p.group == 'p') Pcl5Units(p);
      return;
    default:
      return;  // secondary fonts, raster, language switches
  }
}

void PclInterpreter::DataSkipped(const PclParameter& p, uint64_t) {
  if ((p.prefix == ')' || p.prefix == '(') && p.group == 's') Note(kSoftFontNote);
}

void PclInterpreter::Note(const std::string& text) {
  if (softFontNoted_) return;
  softFontNoted_ = true;
  notes_.push_back(text);
}

void PclInterpreter::PageControl(const PclParameter& p) {
  const double v = p.value;
  switch (p.letter) {
    case 'O': {
      // 0 and 2 are portrait, 1 and 3 landscape; the same again changes nothing.
      int orientation = static_cast<int>(v);
      if (orientation < 0 || orientation > 3) return;
      bool landscape = (orientation & 1) != 0;
      if (landscape == landscape_) return;
      EjectIfMarked();
      landscape_ = landscape;
      PageDefaults();
      return;
    }
    case 'A':
      if (v != 2 && v != 26) return;
      EjectIfMarked();
      paper_ = v == 26 ? paper::Size::kA4 : paper::Size::kLetter;
      PageDefaults();
      return;
    case 'S':
      if (v >= 0 && v <= 2) duplex_ = v != 0;
      return;
    case 'X':
      if (v >= 1) copies_ = static_cast<int>(std::min<double>(v, kMaxCopies));
      return;
    case 'L':
      if (v == 1) perforationSkip_ = true;
      if (v == 0) perforationSkip_ = false;
      return;
    case 'E':
      if (vmi_ > 0 && v >= 0 && v * vmi_ <= PageLength()) SetTopMargin(v * vmi_);
      return;
    case 'F':
      if (v >= 1 && top_ + v * vmi_ <= PageLength() + kSlack) textLength_ = v * vmi_;
      return;
    case 'C':
      if (v >= 0 && v <= 336) vmi_ = v * kInch / 48;
      return;
    case 'D':
      if (v <= 0 || v > 48) return;
      vmi_ = kInch / v;
      return;
    default:
      return;  // trays, bins, offsets
  }
}

void PclInterpreter::Position(const PclParameter& p) {
  const double v = p.value;
  switch (p.letter) {
    case 'L':
      if (v >= 0) SetLeftMargin(v * Hmi());
      return;
    case 'M':
      // The margin is the right edge of the column named.
      if (v >= 0) SetRightMargin(std::min((v + 1) * Hmi(), PageWidth()));
      return;
    case 'C':
      x_ = p.signed_ ? x_ + v * Hmi() : v * Hmi();
      break;
    case 'H':
      x_ = p.signed_ ? x_ + v : v;
      break;
    case 'R':
      // An absolute row puts the baseline where a first line would stand.
      y_ = p.signed_ ? y_ + v * vmi_ : v * vmi_ + TopOfText();
      break;
    case 'V':
      y_ = p.signed_ ? y_ + v : v;
      break;
    default:
      return;
  }
  x_ = std::clamp(x_, 0.0, PageWidth());
  y_ = std::clamp(y_, -top_, PageLength() - top_);
}

void PclInterpreter::SetLeftMargin(double x) {
  // PCL ignores a left margin that leaves no room before the right one.
  if (x >= right_ - kSlack) return;
  left_ = x;
  if (x_ < left_) x_ = left_;
}

void PclInterpreter::SetRightMargin(double edge) {
  if (edge <= left_ + kSlack) return;
  right_ = edge;
  if (x_ > right_) x_ = right_;
}

void PclInterpreter::Pcl5Units(const PclParameter& p) {
  double v = p.value * kInch / unitsPerInch_;
  if (p.letter == 'X') x_ = std::clamp(p.signed_ ? x_ + v : v, 0.0, PageWidth());
  if (p.letter == 'Y') y_ = std::clamp(p.signed_ ? y_ + v : v, -top_, PageLength() - top_);
}

void PclInterpreter::FontParameter(const PclParameter& p) {
  switch (p.letter) {
    case 'P':
      font_.proportional = p.value == 1;
      break;
    case 'H':
      if (p.value > 0) SetPitch(p.value);
      return;
    case 'V':
      if (p.value <= 0) return;
      font_.height = std::min(p.value, 999.75);
      break;
    case 'S':
      font_.style = int(p.value);
      break;
    case 'B':
      font_.weight = int(p.value);
      break;
    case 'T':
      font_.typeface = int(p.value);
      break;
    default:
      return;
  }
  // Any change of the font's characteristics brings the new font's HMI.
  FontChanged();
}

void PclInterpreter::SetPitch(double pitch) {
  font_.pitch = std::clamp(pitch, 0.1, 576.0);
  FontChanged();
}

void PclInterpreter::RectangleOrFont(const PclParameter& p) {
  const double v = p.value;
  const double unit = kInch / unitsPerInch_;
  switch (p.letter) {
    case 'A':
      rectWidth_ = std::max(0.0, v * unit);
      return;
    case 'B':
      rectHeight_ = std::max(0.0, v * unit);
      return;
    case 'H':
      rectWidth_ = std::max(0.0, v);
      return;
    case 'V':
      rectHeight_ = std::max(0.0, v);
      return;
    case 'G':
      shading_ = std::clamp(v, 0.0, 100.0);
      return;
    case 'P': {
      int pattern = static_cast<int>(v);
      if (pattern == 1) return;  // white fill: nothing on white paper
      double gray = pattern == 0 ? 0.0 : pattern == 2 ? 1 - shading_ / 100 : 0.5;
      double top = top_ + y_;
      double height = std::min(rectHeight_, PageLength() - top);
      double width = std::min(rectWidth_, PageWidth() - x_);
      if (width <= 0 || height <= 0) return;
      side_.boxes.push_back({SheetX(x_), top / kPoint, width / kPoint, height / kPoint, gray});
      marked_ = true;
      return;
    }
    default:
      return;  // font numbers and font control: soft fonts are not drawn
  }
}

}  // namespace render
