#include "render/pcl_interpreter.h"

#include <algorithm>
#include <cmath>

namespace render {
namespace {

constexpr double kSlack = 1e-6;  // decipoints: rounding in sums of spacings
constexpr double kInch = 720;  // decipoints
constexpr double kPoint = 10;  // decipoints
constexpr int kMaxCopies = 999;
constexpr size_t kCursorStackDepth = 20;

// A LaserJet's underline: 5 dots below the baseline, 3 dots thick.
constexpr double kUnderlineOffset = 5 * kInch / 300;
constexpr double kUnderlineThickness = 3 * kInch / 300;

constexpr uint8_t kBackspace = 8;
constexpr uint8_t kTab = 9;
constexpr uint8_t kLineFeed = 10;
constexpr uint8_t kFormFeed = 12;
constexpr uint8_t kCarriageReturn = 13;

// Fits the completion screen's 73 columns.
constexpr char kSoftFontNote[] =
    "Soft fonts cannot be drawn in a PDF: the nearest built-in font stands in.";

// Typefaces drawn with the sans-serif face when set proportionally
// (Helvetica, Univers, Presentations, Optima); other proportional ones get
// the serif face.
bool IsSansTypeface(int typeface) {
  return typeface == 4 || typeface == 52 || typeface == 11 || typeface == 17 ||
         typeface == 4148 || typeface == 4168;
}

}  // namespace

PclInterpreter::PclInterpreter(paper::Size paper, Metrics& metrics, SideOutput output)
    : metrics_(metrics), output_(std::move(output)), paper_(paper) {
  Reset();
}

double PclInterpreter::PageWidth() const {
  // The logical page a LaserJet sets: the sheet less its unprintable edges.
  if (paper_ == paper::Size::kA4) return landscape_ ? 8133.6 : 5611.2;
  return landscape_ ? 7632 : 5760;
}

double PclInterpreter::PageLength() const {
  double points = landscape_ ? paper::WidthPoints(paper_) : paper::HeightPoints(paper_);
  return points * kPoint;
}

void PclInterpreter::EndOfData() {
  if (marked_) EjectSide();
}

void PclInterpreter::Byte(uint8_t byte) {
  switch (byte) {
    case kCarriageReturn:
      CarriageReturn();
      if (lineTermination_ == 1 || lineTermination_ == 3) LineFeed();
      return;
    case kLineFeed:
      if (lineTermination_ >= 2) CarriageReturn();
      LineFeed();
      return;
    case kFormFeed:
      if (lineTermination_ >= 2) CarriageReturn();
      FormFeed();
      return;
    case kTab:
      Tab();
      return;
    case kBackspace:
      Backspace();
      return;
    default:
      // Other control bytes put nothing on the page.
      if (byte >= 32) Print(byte);
  }
}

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
          if (p.letter == 'H' && p.value >= 0) hmi_ = p.value * kInch / 120;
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
      if (v >= 0) SetLeftMargin(v * hmi_);
      return;
    case 'M':
      // The margin is the right edge of the column named.
      if (v >= 0) SetRightMargin(std::min((v + 1) * hmi_, PageWidth()));
      return;
    case 'C':
      x_ = p.signed_ ? x_ + v * hmi_ : v * hmi_;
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
      return;
    case 'H':
      if (p.value > 0) SetPitch(p.value);
      return;
    case 'V':
      if (p.value > 0) font_.height = std::min(p.value, 999.75);
      return;
    case 'S':
      font_.style = int(p.value);
      return;
    case 'B':
      font_.weight = int(p.value);
      return;
    case 'T':
      font_.typeface = int(p.value);
      return;
    default:
      return;
  }
}

void PclInterpreter::SetPitch(double pitch) {
  font_.pitch = std::clamp(pitch, 0.1, 576.0);
  hmi_ = kInch / font_.pitch;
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
      double offset = (landscape_ ? paper::HeightPoints(paper_) : paper::WidthPoints(paper_)) *
                          kPoint - PageWidth();
      side_.boxes.push_back(
          {(offset / 2 + x_) / kPoint, top / kPoint, width / kPoint, height / kPoint, gray});
      marked_ = true;
      return;
    }
    default:
      return;  // font numbers and font control: soft fonts are not drawn
  }
}

Face PclInterpreter::CurrentFace() const {
  Face face;
  // Spacing outranks typeface when a LaserJet picks a font: fixed spacing is
  // always the Courier-metric face.
  if (!font_.proportional) {
    face.family = Family::kMono;
  } else {
    face.family = IsSansTypeface(font_.typeface) ? Family::kSans : Family::kSerif;
  }
  face.bold = font_.weight > 0;
  face.italic = font_.style % 4 != 0;
  return face;
}

double PclInterpreter::CurrentSize() const {
  // Courier's characters are 0.6 em wide: at pitch p its size is 120/p points.
  if (!font_.proportional) return 120 / font_.pitch;
  return font_.height;
}

void PclInterpreter::Print(uint8_t byte) {
  char32_t ch = CharacterFor(font_.symbols, byte);
  double advance = hmi_;
  if (font_.proportional) {
    advance = metrics_.Advance(CurrentFace(), ch ? ch : U' ') * CurrentSize() * kPoint;
  }
  Place(ch, advance);
}

void PclInterpreter::Place(char32_t ch, double advance) {
  // A character that would cross the right margin is not printed; once the
  // cursor stands beyond that margin, the page's edge is the limit instead.
  double limit = x_ > right_ + kSlack ? PageWidth() : right_;
  if (x_ + advance > limit + kSlack) {
    if (!wrap_ || x_ <= left_ + kSlack) return;
    CarriageReturn();
    LineFeed();
    if (x_ + advance > right_ + kSlack) return;
  }
  double top = top_ + y_;
  bool onPage = top >= -kSlack && top < PageLength() - kSlack;
  if (onPage) {
    double offset = (landscape_ ? paper::HeightPoints(paper_) : paper::WidthPoints(paper_)) *
                        kPoint - PageWidth();
    double x = (offset / 2 + x_) / kPoint;
    double baseline = top / kPoint;
    // Spaces go into the run as well (they mark nothing): a PDF line of
    // words and spaces is shorter, and reads back as text, than words
    // placed one by one.
    if (ch != 0) {
      Face face = CurrentFace();
      double size = CurrentSize();
      bool sameRun = !side_.runs.empty() && side_.runs.back().face == face &&
                     side_.runs.back().size == size && side_.runs.back().baseline == baseline;
      if (!sameRun && ch != U' ') side_.runs.push_back({face, size, baseline, {}});
      if (sameRun || ch != U' ') side_.runs.back().chars.push_back({ch, x});
      if (ch != U' ') marked_ = true;
    }
    if (underline_) {
      double y = (top + kUnderlineOffset) / kPoint;
      double width = advance / kPoint;
      Box* last = side_.boxes.empty() ? nullptr : &side_.boxes.back();
      if (last && last->y == y && std::abs(last->x + last->width - x) < 0.01) {
        last->width += width;
      } else {
        side_.boxes.push_back({x, y, width, kUnderlineThickness / kPoint, 0});
      }
      marked_ = true;
    }
  }
  x_ += advance;
  lastAdvance_ = advance;
}

void PclInterpreter::LineFeed() {
  y_ += vmi_;
  if (perforationSkip_ && y_ > textLength_ + TopOfText() + kSlack) FormFeed();
}

void PclInterpreter::FormFeed() {
  EjectSide();
  y_ = TopOfText();
}

void PclInterpreter::Tab() {
  // Tab stops every eight columns from the left margin.
  double stop = 8 * hmi_;
  if (stop <= 0) return;
  double next = left_ + (std::floor((x_ - left_) / stop + kSlack) + 1) * stop;
  x_ = std::min(next, right_);
}

void PclInterpreter::Backspace() { x_ = std::max(left_, x_ - lastAdvance_); }

void PclInterpreter::EjectIfMarked() {
  if (marked_) EjectSide();
}

void PclInterpreter::EjectSide() {
  for (TextRun& run : side_.runs) {
    while (!run.chars.empty() && run.chars.back().ch == U' ') run.chars.pop_back();
  }
  if (landscape_) {
    side_.width = paper::HeightPoints(paper_);
    side_.height = paper::WidthPoints(paper_);
  } else {
    side_.width = paper::WidthPoints(paper_);
    side_.height = paper::HeightPoints(paper_);
  }
  for (int i = 0; i < copies_; ++i) output_(side_);
  side_ = SideDrawing{};
  marked_ = false;
}

void PclInterpreter::SetTopMargin(double top) {
  top_ = top;
  // A top margin brings the default text length: whole lines that fit above
  // half an inch from the foot of the page.
  double room = PageLength() - top_ - kInch / 2;
  int lines = vmi_ > 0 && room > 0 ? int(std::floor(room / vmi_ + kSlack)) : 0;
  textLength_ = lines * vmi_;
}

void PclInterpreter::PageDefaults() {
  left_ = 0;
  right_ = PageWidth();
  SetTopMargin(kInch / 2);
  x_ = 0;
  y_ = TopOfText();
}

void PclInterpreter::Reset() {
  landscape_ = false;
  copies_ = 1;
  duplex_ = false;
  perforationSkip_ = true;
  wrap_ = false;
  lineTermination_ = 0;
  underline_ = false;
  font_ = FontState{};
  vmi_ = kInch / 6;
  hmi_ = kInch / 10;
  rectWidth_ = 0;
  rectHeight_ = 0;
  shading_ = 0;
  unitsPerInch_ = 300;
  lastAdvance_ = 0;
  pushed_.clear();
  PageDefaults();
}

}  // namespace render
