#include "render/pcl_interpreter.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "platform/unicode_text.h"
#include "render/pcl_commands.h"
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
constexpr int kSansTypefaces[] = {4, 52, 11, 17, 4148, 4168};

bool IsSansTypeface(int typeface) {
  return std::find(std::begin(kSansTypefaces), std::end(kSansTypefaces), typeface) !=
         std::end(kSansTypefaces);
}

}  // namespace

PclInterpreter::PclInterpreter(paper::Size paper, Metrics& metrics, SideOutput output)
    : metrics_(metrics), output_(std::move(output)), state_(paper) {}

void PclInterpreter::EndOfData() {
  if (marked_) EjectSide();
}

void PclInterpreter::Byte(uint8_t byte) {
  switch (byte) {
    case kCarriageReturn:
      CarriageReturn();
      if (state_.lineTermination == 1 || state_.lineTermination == 3) LineFeed();
      return;
    case kLineFeed:
      if (state_.lineTermination >= 2) CarriageReturn();
      LineFeed();
      return;
    case kFormFeed:
      if (state_.lineTermination >= 2) CarriageReturn();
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

void PclInterpreter::TwoCharacter(char command) {
  PclParameter p;
  p.letter = command;
  Parameter(p);
}

void PclInterpreter::Parameter(const PclParameter& p) {
  const PclCommand* command = FindPclCommand(p.prefix, p.group, p.letter);
  if (command && command->handler) command->handler(*this, p);
}

// A download's data is passed over whole; its command has been answered.
void PclInterpreter::DataSkipped(const PclParameter&, uint64_t) {}

void PclInterpreter::Note(const std::string& text) {
  if (softFontNoted_) return;
  softFontNoted_ = true;
  notes_.push_back(text);
}

Face PclInterpreter::CurrentFace() const {
  Face face;
  // Spacing outranks typeface when a LaserJet picks a font: fixed spacing is
  // always the Courier-metric face.
  if (!state_.font.proportional) {
    face.family = Family::kMono;
  } else {
    face.family = IsSansTypeface(state_.font.typeface) ? Family::kSans : Family::kSerif;
  }
  face.bold = state_.font.weight > 0;
  face.italic = state_.font.style % 4 != 0;
  return face;
}

double PclInterpreter::CurrentSize() const {
  // Courier's characters are 0.6 em wide: the size whose characters fill the
  // columns a fixed font moves by, its pitch rounded to the dot.
  if (!state_.font.proportional) return FontHmi() / kPoint / 0.6;
  return state_.font.height;
}

void PclInterpreter::Print(uint8_t byte) {
  if (state_.font.symbols != SymbolSet::kUtf8) {
    utf8_.Clear();
    PrintCharacter(CharacterFor(state_.font.symbols, byte));
    return;
  }
  char32_t made[2];
  const int count = utf8_.Feed(byte, made);
  for (int i = 0; i < count; ++i) PrintCharacter(made[i]);
}

void PclInterpreter::PrintCharacter(char32_t ch) {
  double advance;
  double stretch = 1;
  if (!state_.font.proportional) {
    advance = Hmi();
    // In UTF-8 a fixed-pitch line gives a wide character two columns and a
    // combining mark none: it stands over the character before it.
    if (state_.font.symbols == SymbolSet::kUtf8) {
      const int columns = charset::ColumnsOf(ch);
      advance *= columns;
      if (columns == 2) {
        const double natural = metrics_.Advance(CurrentFace(), ch) * CurrentSize() * kPoint;
        if (natural > 0) stretch = std::clamp(advance / natural, 0.5, 2.0);
      }
    }
  } else if (ch == U' ' && state_.hmiByCommand) {
    advance = state_.hmi;  // a set HMI spaces the words of a proportional font
  } else {
    advance = metrics_.Advance(CurrentFace(), ch ? ch : U' ') * CurrentSize() * kPoint;
  }
  Place(ch, advance, stretch);
}

double PclInterpreter::Hmi() {
  if (state_.hmiStale) {
    state_.hmi = FontHmi();
    state_.hmiStale = false;
  }
  return state_.hmi;
}

double PclInterpreter::FontHmi() const {
  // A PCL 5 printer takes a font's HMI from its space character, rounded to
  // the nearest dot: 17 pitch (17.6 dots) moves 18 dots, 0.06 inch, a column.
  double space = kInch / state_.font.pitch;
  if (state_.font.proportional)
    space = metrics_.Advance(CurrentFace(), U' ') * CurrentSize() * kPoint;
  return std::round(space / kDot) * kDot;
}

void PclInterpreter::Place(char32_t ch, double advance, double stretch) {
  // A character that would cross the right margin is not printed; once the
  // cursor stands beyond that margin, the page's edge is the limit instead.
  double limit = state_.x > state_.right + kSlack ? state_.PageWidth() : state_.right;
  if (state_.x + advance > limit + kSlack) {
    if (!state_.wrap || state_.x <= state_.left + kSlack) return;
    CarriageReturn();
    LineFeed();
    if (state_.x + advance > state_.right + kSlack) return;
  }
  double top = state_.top + state_.y;
  bool onPage = top >= -kSlack && top < state_.PageLength() - kSlack;
  if (onPage) {
    double x = state_.SheetX(state_.x);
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
    // The underline of the page's last line is cut at the foot of the page,
    // as a rectangle is: the printer marks nothing past it.
    const double thickness =
        std::min(kUnderlineThickness, state_.PageLength() - (top + kUnderlineOffset));
    if (state_.underline && advance > 0) {
      double y = (top + kUnderlineOffset) / kPoint;
      double width = advance / kPoint;
      Box* last = side_.boxes.empty() ? nullptr : &side_.boxes.back();
      if (last && last->y == y && std::abs(last->x + last->width - x) < 0.01) {
        last->width += width;
      } else if (thickness > 0) {
        side_.boxes.push_back({x, y, width, thickness / kPoint, 0});
      }
      marked_ = true;
    }
  }
  state_.x += advance;
  state_.lastAdvance = advance;
}

void PclInterpreter::LineFeed() {
  state_.y += state_.vmi;
  if (state_.perforationSkip && state_.y > state_.textLength + state_.TopOfText() + kSlack)
    FormFeed();
}

void PclInterpreter::FormFeed() {
  EjectSide();
  state_.y = state_.TopOfText();
}

void PclInterpreter::Tab() {
  // Tab stops every eight columns from the left margin.
  double stop = 8 * Hmi();
  if (stop <= 0) return;
  double next = state_.left + (std::floor((state_.x - state_.left) / stop + kSlack) + 1) * stop;
  state_.x = std::min(next, state_.right);
}

void PclInterpreter::Backspace() {
  state_.x = std::max(state_.left, state_.x - state_.lastAdvance);
}

void PclInterpreter::EjectIfMarked() {
  if (marked_) EjectSide();
}

void PclInterpreter::Fill(const Box& rectangle) {
  side_.boxes.push_back(rectangle);
  marked_ = true;
}

void PclInterpreter::EjectSide() {
  for (TextRun& run : side_.runs) {
    while (!run.chars.empty() && run.chars.back().ch == U' ') run.chars.pop_back();
  }
  if (state_.landscape) {
    side_.width = paper::HeightPoints(state_.paper);
    side_.height = paper::WidthPoints(state_.paper);
  } else {
    side_.width = paper::WidthPoints(state_.paper);
    side_.height = paper::HeightPoints(state_.paper);
  }
  for (int i = 0; i < state_.copies; ++i) output_(side_);
  side_ = SideDrawing{};
  marked_ = false;
}

}  // namespace render