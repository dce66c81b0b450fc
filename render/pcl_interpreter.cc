#include "render/pcl_interpreter.h"

#include <algorithm>
#include <cmath>

#include "platform/unicode_text.h"
#include "render/pcl_units.h"

namespace render {
namespace {

using namespace pcl_units;

// A LaserJet's underline: 5 dots below the baseline, 3 dots thick.
constexpr double kUnderlineOffset = 5 * kDot;
constexpr double kUnderlineThickness = 3 * kDot;

constexpr uint8_t kBackspace = 8;
constexpr uint8_t kTab = 9;
constexpr uint8_t kLineFeed = 10;
constexpr uint8_t kFormFeed = 12;
constexpr uint8_t kCarriageReturn = 13;

// Typefaces drawn with the sans-serif face when set proportionally
// (Helvetica, Univers, Presentations, Optima); other proportional ones get
// the serif face.
bool IsSansTypeface(int typeface) {
  return typeface == 4 || typeface == 52 || typeface == 11 || typeface == 17 || typeface == 4148 ||
         typeface == 4168;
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

double PclInterpreter::SheetX(double x) const {
  // The logical page sits in the middle of the sheet's width.
  double sheet = (landscape_ ? paper::HeightPoints(paper_) : paper::WidthPoints(paper_)) * kPoint;
  return ((sheet - PageWidth()) / 2 + x) / kPoint;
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
      if (byte >= 32)
        Print(byte);
      else
        utf8_.Clear();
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
  // Courier's characters are 0.6 em wide: the size whose characters fill the
  // columns a fixed font moves by, its pitch rounded to the dot.
  if (!font_.proportional) return FontHmi() / kPoint / 0.6;
  return font_.height;
}

void PclInterpreter::Print(uint8_t byte) {
  if (font_.symbols != SymbolSet::kUtf8) {
    utf8_.Clear();
    PrintCharacter(CharacterFor(font_.symbols, byte));
    return;
  }
  char32_t made[2];
  const int count = utf8_.Feed(byte, made);
  for (int i = 0; i < count; ++i) PrintCharacter(made[i]);
}

void PclInterpreter::PrintCharacter(char32_t ch) {
  double advance;
  double stretch = 1;
  if (!font_.proportional) {
    advance = Hmi();
    // In UTF-8 a fixed-pitch line gives a wide character two columns and a
    // combining mark none: it stands over the character before it.
    if (font_.symbols == SymbolSet::kUtf8) {
      const int columns = charset::ColumnsOf(ch);
      advance *= columns;
      if (columns == 2) {
        const double natural = metrics_.Advance(CurrentFace(), ch) * CurrentSize() * kPoint;
        if (natural > 0) stretch = std::clamp(advance / natural, 0.5, 2.0);
      }
    }
  } else if (ch == U' ' && hmiByCommand_) {
    advance = hmi_;  // a set HMI spaces the words of a proportional font
  } else {
    advance = metrics_.Advance(CurrentFace(), ch ? ch : U' ') * CurrentSize() * kPoint;
  }
  Place(ch, advance, stretch);
}

void PclInterpreter::FontChanged() {
  hmiStale_ = true;
  hmiByCommand_ = false;
}

double PclInterpreter::Hmi() {
  if (hmiStale_) {
    hmi_ = FontHmi();
    hmiStale_ = false;
  }
  return hmi_;
}

double PclInterpreter::FontHmi() const {
  // A PCL 5 printer takes a font's HMI from its space character, rounded to
  // the nearest dot: 17 pitch (17.6 dots) moves 18 dots, 0.06 inch, a column.
  double space = kInch / font_.pitch;
  if (font_.proportional) space = metrics_.Advance(CurrentFace(), U' ') * CurrentSize() * kPoint;
  return std::round(space / kDot) * kDot;
}

void PclInterpreter::Place(char32_t ch, double advance, double stretch) {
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
    double x = SheetX(x_);
    double baseline = top / kPoint;
    // Spaces go into the run as well (they mark nothing): a PDF line of
    // words and spaces is shorter, and reads back as text, than words
    // placed one by one.
    if (ch != 0) {
      Face face = CurrentFace();
      double size = CurrentSize();
      const TextRun* last = side_.runs.empty() ? nullptr : &side_.runs.back();
      bool sameRun = last && last->face == face && last->size == size &&
                     last->baseline == baseline && (last->stretch == stretch || ch == U' ');
      if (!sameRun && ch != U' ') side_.runs.push_back({face, size, baseline, stretch, {}});
      if (sameRun || ch != U' ') side_.runs.back().chars.push_back({ch, x});
      if (ch != U' ') marked_ = true;
    }
    if (underline_ && advance > 0) {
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
  double stop = 8 * Hmi();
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
  FontChanged();
  rectWidth_ = 0;
  rectHeight_ = 0;
  shading_ = 0;
  unitsPerInch_ = 300;
  lastAdvance_ = 0;
  pushed_.clear();
  PageDefaults();
}

}  // namespace render