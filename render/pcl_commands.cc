// What each command the page model answers changes, family by family, after
// the table that names them.
#include "render/pcl_commands.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>

#include "render/pcl_interpreter.h"
#include "render/pcl_units.h"

namespace render {

using namespace pcl_units;

// The commands' handlers, friends of the interpreter.
struct PclCommandHandlers {
  using P = PclInterpreter;
  using Param = PclParameter;

  // All handlers share this signature so that the table below can name any of them; one that needs
  // no value leaves the parameter unnamed.
  static void PrinterReset(P&, const Param&);
  static void NumberOfCopies(P&, const Param&);
  static void SimplexDuplexPrint(P&, const Param&);
  static void UnitOfMeasure(P&, const Param&);

  static void PageSize(P&, const Param&);
  static void LogicalPageOrientation(P&, const Param&);
  static void TopMargin(P&, const Param&);
  static void TextLength(P&, const Param&);
  static void PerforationSkip(P&, const Param&);
  static void LeftMargin(P&, const Param&);
  static void RightMargin(P&, const Param&);
  static void ClearHorizontalMargins(P&, const Param&);
  static void HorizontalMotionIndex(P&, const Param&);
  static void VerticalMotionIndex(P&, const Param&);
  static void LineSpacing(P&, const Param&);

  static void VerticalCursorRows(P&, const Param&);
  static void VerticalCursorDecipoints(P&, const Param&);
  static void VerticalCursorPclUnits(P&, const Param&);
  static void HorizontalCursorColumns(P&, const Param&);
  static void HorizontalCursorDecipoints(P&, const Param&);
  static void HorizontalCursorPclUnits(P&, const Param&);
  static void HalfLineFeed(P&, const Param&);
  static void PushPopCursorPosition(P&, const Param&);
  static void LineTermination(P&, const Param&);
  static void EndOfLineWrap(P&, const Param&);

  static void SymbolSet(P&, const Param&);
  static void Spacing(P&, const Param&);
  static void Pitch(P&, const Param&);
  static void Height(P&, const Param&);
  static void Style(P&, const Param&);
  static void StrokeWeight(P&, const Param&);
  static void TypefaceFamily(P&, const Param&);
  static void PitchMode(P&, const Param&);
  static void EnableUnderline(P&, const Param&);
  static void DisableUnderline(P&, const Param&);
  static void SoftFont(P&, const Param&);

  static void HorizontalRectangleSizePclUnits(P&, const Param&);
  static void VerticalRectangleSizePclUnits(P&, const Param&);
  static void HorizontalRectangleSizeDecipoints(P&, const Param&);
  static void VerticalRectangleSizeDecipoints(P&, const Param&);
  static void AreaFillId(P&, const Param&);
  static void FillRectangularArea(P&, const Param&);
};

namespace {

using H = PclCommandHandlers;
constexpr char kTwo = kTwoCharacter;

// A new command needs a row here, a declaration above and a handler below. The index stores row +
// 1 in one byte, so the table can hold 255 rows at most. A row's handler may be null, as for
// Default Font (Primary), so it has to be tested before it is called.
constexpr PclCommand kCommands[] = {
    // Job control.
    {kTwo, 0, 'E', "Printer Reset", H::PrinterReset},
    {'&', 'l', 'X', "Number of Copies", H::NumberOfCopies},
    {'&', 'l', 'S', "Simplex/Duplex Print", H::SimplexDuplexPrint},
    {'&', 'u', 'D', "Unit of Measure", H::UnitOfMeasure},

    // Page control.
    {'&', 'l', 'A', "Page Size", H::PageSize},
    {'&', 'l', 'O', "Logical Page Orientation", H::LogicalPageOrientation},
    {'&', 'l', 'E', "Top Margin", H::TopMargin},
    {'&', 'l', 'F', "Text Length", H::TextLength},
    {'&', 'l', 'L', "Perforation Skip", H::PerforationSkip},
    {'&', 'a', 'L', "Left Margin", H::LeftMargin},
    {'&', 'a', 'M', "Right Margin", H::RightMargin},
    {kTwo, 0, '9', "Clear Horizontal Margins", H::ClearHorizontalMargins},
    {'&', 'k', 'H', "Horizontal Motion Index", H::HorizontalMotionIndex},
    {'&', 'l', 'C', "Vertical Motion Index", H::VerticalMotionIndex},
    {'&', 'l', 'D', "Line Spacing", H::LineSpacing},

    // Cursor positioning (the control codes CR, LF, FF, HT and BS are the
    // interpreter's own).
    {'&', 'a', 'R', "Vertical Cursor Positioning (Rows)", H::VerticalCursorRows},
    {'&', 'a', 'V', "Vertical Cursor Positioning (Decipoints)", H::VerticalCursorDecipoints},
    {'*', 'p', 'Y', "Vertical Cursor Positioning (PCL Units)", H::VerticalCursorPclUnits},
    {'&', 'a', 'C', "Horizontal Cursor Positioning (Columns)", H::HorizontalCursorColumns},
    {'&', 'a', 'H', "Horizontal Cursor Positioning (Decipoints)", H::HorizontalCursorDecipoints},
    {'*', 'p', 'X', "Horizontal Cursor Positioning (PCL Units)", H::HorizontalCursorPclUnits},
    {kTwo, 0, '=', "Half-Line Feed", H::HalfLineFeed},
    {'&', 'f', 'S', "Push/Pop Cursor Position", H::PushPopCursorPosition},
    {'&', 'k', 'G', "Line Termination", H::LineTermination},
    {'&', 's', 'C', "End-of-Line Wrap", H::EndOfLineWrap},

    // Font selection.
    {'(', 0, kAnyLetter, "Symbol Set", H::SymbolSet},
    {'(', 0, '@', "Default Font (Primary)", nullptr},
    {'(', 0, 'X', "Font Selection by ID", H::SoftFont},
    {'(', 's', 'P', "Spacing", H::Spacing},
    {'(', 's', 'H', "Pitch", H::Pitch},
    {'(', 's', 'V', "Height", H::Height},
    {'(', 's', 'S', "Style", H::Style},
    {'(', 's', 'B', "Stroke Weight", H::StrokeWeight},
    {'(', 's', 'T', "Typeface Family", H::TypefaceFamily},
    {'&', 'k', 'S', "Pitch Mode", H::PitchMode},
    {'&', 'd', 'D', "Enable Underline", H::EnableUnderline},
    {'&', 'd', '@', "Disable Underline", H::DisableUnderline},
    {')', 's', 'W', "Font Header", H::SoftFont},
    {'(', 's', 'W', "Character Descriptor and Data", H::SoftFont},

    // Rectangles: the rules.
    {'*', 'c', 'A', "Horizontal Rectangle Size (PCL Units)", H::HorizontalRectangleSizePclUnits},
    {'*', 'c', 'B', "Vertical Rectangle Size (PCL Units)", H::VerticalRectangleSizePclUnits},
    {'*', 'c', 'H', "Horizontal Rectangle Size (Decipoints)", H::HorizontalRectangleSizeDecipoints},
    {'*', 'c', 'V', "Vertical Rectangle Size (Decipoints)", H::VerticalRectangleSizeDecipoints},
    {'*', 'c', 'G', "Area Fill ID", H::AreaFillId},
    {'*', 'c', 'P', "Fill Rectangular Area", H::FillRectangularArea},
};

// A command's place in the index: ESC prefix group letter packed into 14
// bits (prefix 33..47, group 96..126 or none, letter 64..94), and a
// two-character command by its character alone.
constexpr int kIndexSize = 16 << 10;

constexpr int IndexOf(char prefix, char group, char letter) {
  // A two-character command takes the slot of its own character code, below 128. Packed places
  // start at 1 << 10 = 1024, so the two kinds cannot meet. The test for letter >= 0 matters where
  // char is signed.
  if (prefix == kTwoCharacter) return group == 0 && letter >= 0 ? letter : -1;
  const int p = prefix - 32, g = group == 0 ? 0 : group - 95, l = letter - 64;
  if (p < 1 || p > 15 || g < 0 || g > 31 || l < 0 || l > 31) return -1;
  // For ESC & l X the parts are 38 - 32 = 6, 108 - 95 = 13 and 88 - 64 = 24, giving 6144 + 416 +
  // 24 = 6584.
  return p << 10 | g << 5 | l;
}

// Each slot holds its row's position plus one, 0 where no row answers; the
// rows of their own letter go in last, over those of kAnyLetter.
constexpr std::array<uint8_t, kIndexSize> BuildIndex() {
  std::array<uint8_t, kIndexSize> index{};
  for (size_t row = 0; row < std::size(kCommands); ++row) {
    const PclCommand& c = kCommands[row];
    if (c.letter != kAnyLetter) continue;
    for (char letter = 64; letter <= 94; ++letter)
      index[IndexOf(c.prefix, c.group, letter)] = static_cast<uint8_t>(row + 1);
  }
  // After this pass ESC ( 8 U still finds Symbol Set, while ESC ( 5 X finds Font Selection by ID,
  // whose row has replaced the general one in that slot.
  for (size_t row = 0; row < std::size(kCommands); ++row) {
    const PclCommand& c = kCommands[row];
    if (c.letter != kAnyLetter)
      index[IndexOf(c.prefix, c.group, c.letter)] = static_cast<uint8_t>(row + 1);
  }
  return index;
}

// Without this check a repeated row would go unnoticed: BuildIndex would let the later row
// overwrite the earlier one, and the earlier handler would not be reached.
constexpr bool RowsAreDistinct() {
  for (size_t a = 0; a < std::size(kCommands); ++a)
    for (size_t b = a + 1; b < std::size(kCommands); ++b)
      if (kCommands[a].prefix == kCommands[b].prefix && kCommands[a].group == kCommands[b].group &&
          kCommands[a].letter == kCommands[b].letter)
        return false;
  return true;
}
static_assert(RowsAreDistinct(), "two rows of the command table name the same command");

// Built at compile time, so a lookup costs one array read and depends on no start-up order.
constexpr std::array<uint8_t, kIndexSize> kIndex = BuildIndex();

}  // namespace

std::span<const PclCommand> PclCommands() { return kCommands; }

// Null means either that the characters lie outside the packed ranges or that no row answers them;
// the caller cannot tell which. A pointer returned leads into the static table and stays good for
// the whole run.
const PclCommand* FindPclCommand(char prefix, char group, char letter) {
  const int at = IndexOf(prefix, group, letter);
  if (at < 0 || kIndex[at] == 0) return nullptr;
  return &kCommands[kIndex[at] - 1];
}

// Job control.

void PclCommandHandlers::PrinterReset(P& printer, const Param&) {
  // The page in hand goes out first, while the state it was built under is still in place.
  printer.EjectIfMarked();
  // Only the paper size carries over. Copies, margins, font and the pushed cursor positions go
  // back to what a new PageState holds.
  printer.state_ = PageState{printer.state_.paper};
}

void PclCommandHandlers::NumberOfCopies(P& printer, const Param& p) {
  // The limit is applied while the value is still a double, so a huge number cannot overflow the
  // int. A value below 1 keeps the former count, and 2.7 becomes 2.
  if (p.value >= 1) printer.state_.copies = static_cast<int>(std::min<double>(p.value, kMaxCopies));
}

void PclCommandHandlers::SimplexDuplexPrint(P& printer, const Param& p) {
  // Values 1 and 2 name different bindings in PCL, but the state holds a single flag, so both just
  // turn duplex on.
  if (p.value >= 0 && p.value <= 2) printer.state_.duplex = p.value != 0;
}

void PclCommandHandlers::UnitOfMeasure(P& printer, const Param& p) {
  // The cursor and rectangle commands divide by this number, so the lower limit also keeps it away
  // from zero.
  if (p.value >= 96 && p.value <= 7200) printer.state_.unitsPerInch = p.value;
}

// Page control.

void PclCommandHandlers::PageSize(P& printer, const Param& p) {
  // Only Letter (2) and A4 (26) are modelled; another size leaves page and cursor alone. Naming
  // the current size again still ejects a marked page and starts the logical page anew, unlike a
  // repeated orientation.
  if (p.value != 2 && p.value != 26) return;
  printer.EjectIfMarked();
  printer.state_.paper = p.value == 26 ? paper::Size::kA4 : paper::Size::kLetter;
  printer.state_.StartLogicalPage();
}

void PclCommandHandlers::LogicalPageOrientation(P& printer, const Param& p) {
  // 0 and 2 are portrait, 1 and 3 landscape; the same again changes nothing.
  int orientation = static_cast<int>(p.value);
  if (orientation < 0 || orientation > 3) return;
  bool landscape = (orientation & 1) != 0;
  if (landscape == printer.state_.landscape) return;
  // The eject has to come before the flag changes, or the finished page would go out with the new
  // orientation.
  printer.EjectIfMarked();
  printer.state_.landscape = landscape;
  printer.state_.StartLogicalPage();
}

void PclCommandHandlers::TopMargin(P& printer, const Param& p) {
  PageState& s = printer.state_;
  // The margin is given in lines, so it has no meaning while the VMI is 0, which
  // VerticalMotionIndex allows. A margin longer than the page is ignored rather than cut down.
  if (s.vmi > 0 && p.value >= 0 && p.value * s.vmi <= s.PageLength())
    s.SetTopMargin(p.value * s.vmi);
}

void PclCommandHandlers::TextLength(P& printer, const Param& p) {
  PageState& s = printer.state_;
  // With a top margin of 360 and a VMI of 120, 60 lines end at 360 + 7200 = 7560 decipoints, which
  // fits an 11 inch page of 7920. The slack lets a text area that exactly fills the page pass
  // despite rounding.
  if (p.value >= 1 && s.top + p.value * s.vmi <= s.PageLength() + kSlack) {
    s.textLength = p.value * s.vmi;
  }
}

void PclCommandHandlers::PerforationSkip(P& printer, const Param& p) {
  if (p.value == 1) printer.state_.perforationSkip = true;
  if (p.value == 0) printer.state_.perforationSkip = false;
}

void PclCommandHandlers::LeftMargin(P& printer, const Param& p) {
  if (p.value < 0) return;
  PageState& s = printer.state_;
  // Column 10 at an HMI of 72 decipoints puts the margin at 720, one inch in.
  double margin = p.value * printer.Hmi();
  // PCL ignores a left margin that leaves no room before the right one.
  if (margin >= s.right - kSlack) return;
  s.left = margin;
  // A cursor left of the new margin is moved onto it; one further right stays.
  s.x = std::max(s.x, s.left);
}

// Column 79 at an HMI of 72 gives (79 + 1) * 72 = 5760 decipoints, eight inches from the left edge
// of the page. A larger value is cut to the page width.
void PclCommandHandlers::RightMargin(P& printer, const Param& p) {
  if (p.value < 0) return;
  PageState& s = printer.state_;
  // The margin is the right edge of the column named.
  double margin = std::min((p.value + 1) * printer.Hmi(), s.PageWidth());
  // Together with the matching test in LeftMargin, this keeps the left margin short of the right
  // one, whichever is set first.
  if (margin <= s.left + kSlack) return;
  s.right = margin;
  s.x = std::min(s.x, s.right);
}

void PclCommandHandlers::ClearHorizontalMargins(P& printer, const Param&) {
  printer.state_.left = 0;
  printer.state_.right = printer.state_.PageWidth();
}

void PclCommandHandlers::HorizontalMotionIndex(P& printer, const Param& p) {
  if (p.value < 0) return;
  PageState& s = printer.state_;
  // The value counts 1/120 inch: 12 gives 12 * 720 / 120 = 72 decipoints, ten characters to the
  // inch.
  s.hmi = p.value * kInch / 120;  // kept as given, not rounded
  // The width now comes from the command and not from the font, so it must not be marked as out of
  // date.
  s.hmiStale = false;
  s.hmiByCommand = true;
}

void PclCommandHandlers::VerticalMotionIndex(P& printer, const Param& p) {
  // The value counts 1/48 inch: 8 gives 8 * 720 / 48 = 120 decipoints, six lines to the inch. The
  // limit of 336 is seven inches.
  if (p.value >= 0 && p.value <= 336) printer.state_.vmi = p.value * kInch / 48;
}

void PclCommandHandlers::LineSpacing(P& printer, const Param& p) {
  // Sets the same field as the VMI, but from lines per inch: 6 gives 720 / 6 = 120. Zero is
  // refused because it divides.
  if (p.value > 0 && p.value <= 48) printer.state_.vmi = kInch / p.value;
}

// Cursor positioning. A move in rows, columns or decipoints keeps the cursor
// on the logical page both ways; one in PCL units only along its own axis.

namespace {

double AlongX(const PageState& s, double x) { return std::clamp(x, 0.0, s.PageWidth()); }
// y counts from the top margin, not from the page edge. With a margin of 360 on a page of 7920, it
// may run from -360 to 7560.
double AlongY(const PageState& s, double y) {
  return std::clamp(y, -s.top, s.PageLength() - s.top);
}

void KeepCursorOnPage(PageState& s) {
  s.x = AlongX(s, s.x);
  s.y = AlongY(s, s.y);
}

// A signed value moves from where the cursor stands.
double Moved(double from, const PclParameter& p, double value) {
  // The sign decides, not the amount: from 1000, +300 leads to 1300 and a plain 300 to 300, while
  // +0 stays put and a plain 0 goes back to the origin.
  return p.signed_ ? from + value : value;
}

}  // namespace

// At a VMI of 120, absolute row 2 stands 240 below row 0. TopOfText is added for absolute rows
// only, since a relative move starts from a position that already has it.
void PclCommandHandlers::VerticalCursorRows(P& printer, const Param& p) {
  PageState& s = printer.state_;
  // An absolute row puts the baseline where a first line would stand.
  s.y = p.signed_ ? s.y + p.value * s.vmi : p.value * s.vmi + s.TopOfText();
  KeepCursorOnPage(s);
}

void PclCommandHandlers::VerticalCursorDecipoints(P& printer, const Param& p) {
  PageState& s = printer.state_;
  // Positions are held in decipoints, so the value needs no conversion.
  s.y = Moved(s.y, p, p.value);
  KeepCursorOnPage(s);
}

void PclCommandHandlers::VerticalCursorPclUnits(P& printer, const Param& p) {
  PageState& s = printer.state_;
  // At 300 units to the inch, 150 units are 150 * 720 / 300 = 360 decipoints. Only y is limited
  // here, so x keeps its value even if it is off the page.
  s.y = AlongY(s, Moved(s.y, p, p.value * kInch / s.unitsPerInch));
}

void PclCommandHandlers::HorizontalCursorColumns(P& printer, const Param& p) {
  PageState& s = printer.state_;
  // Columns count from the left edge of the page, not from the left margin.
  s.x = Moved(s.x, p, p.value * printer.Hmi());
  KeepCursorOnPage(s);
}

void PclCommandHandlers::HorizontalCursorDecipoints(P& printer, const Param& p) {
  PageState& s = printer.state_;
  s.x = Moved(s.x, p, p.value);
  KeepCursorOnPage(s);
}

void PclCommandHandlers::HorizontalCursorPclUnits(P& printer, const Param& p) {
  PageState& s = printer.state_;
  s.x = AlongX(s, Moved(s.x, p, p.value * kInch / s.unitsPerInch));
}

void PclCommandHandlers::HalfLineFeed(P& printer, const Param&) {
  printer.state_.y += printer.state_.vmi / 2;
}

void PclCommandHandlers::PushPopCursorPosition(P& printer, const Param& p) {
  PageState& s = printer.state_;
  // A push on a full stack and a pop from an empty one are ignored, and so is a value other than 0
  // or 1. The last position pushed is the first one back.
  if (p.value == 0 && s.pushed.size() < kCursorStackDepth) {
    s.pushed.push_back({s.x, s.y});
  } else if (p.value == 1 && !s.pushed.empty()) {
    s.x = s.pushed.back().x;
    s.y = s.pushed.back().y;
    s.pushed.pop_back();
  }
}

void PclCommandHandlers::LineTermination(P& printer, const Param& p) {
  if (p.value >= 0 && p.value <= 3) printer.state_.lineTermination = int(p.value);
}

void PclCommandHandlers::EndOfLineWrap(P& printer, const Param& p) {
  // The sense is inverted: 0 turns wrapping on, and any other value turns it off.
  printer.state_.wrap = p.value == 0;
}

// Font selection. Any change of the font's characteristics brings the new
// font's HMI.

namespace {

// Shared by Pitch and PitchMode. The lower limit keeps the pitch above zero, and FontChanged
// follows once the new value is in place, as in the other font handlers.
void SetPitch(PageState& s, double pitch) {
  s.font.pitch = std::clamp(pitch, 0.1, 576.0);
  s.FontChanged();
}

}  // namespace

void PclCommandHandlers::SymbolSet(P& printer, const Param& p) {
  // One row answers a whole range of letters, so the letter has to be passed on with the number:
  // in 8U both parts name the set.
  printer.state_.font.symbols = SymbolSetFor(static_cast<int>(p.value), p.letter);
  printer.state_.FontChanged();
}

void PclCommandHandlers::Spacing(P& printer, const Param& p) {
  printer.state_.font.proportional = p.value == 1;
  printer.state_.FontChanged();
}

void PclCommandHandlers::Pitch(P& printer, const Param& p) {
  // Zero and negative values are dropped here, since SetPitch would otherwise turn them into its
  // smallest pitch of 0.1.
  if (p.value > 0) SetPitch(printer.state_, p.value);
}

void PclCommandHandlers::Height(P& printer, const Param& p) {
  if (p.value <= 0) return;
  // Heights are in points; a larger one is reduced to the limit, not refused.
  printer.state_.font.height = std::min(p.value, 999.75);
  printer.state_.FontChanged();
}

void PclCommandHandlers::Style(P& printer, const Param& p) {
  printer.state_.font.style = int(p.value);
  printer.state_.FontChanged();
}

void PclCommandHandlers::StrokeWeight(P& printer, const Param& p) {
  // Negative numbers are kept, because PCL counts the lighter weights below zero.
  printer.state_.font.weight = int(p.value);
  printer.state_.FontChanged();
}

void PclCommandHandlers::TypefaceFamily(P& printer, const Param& p) {
  printer.state_.font.typeface = int(p.value);
  printer.state_.FontChanged();
}

void PclCommandHandlers::PitchMode(P& printer, const Param& p) {
  // Mode 2 is compressed and 4 is elite; 0 and any other value fall back to 10 characters to the
  // inch.
  SetPitch(printer.state_, p.value == 2 ? 16.67 : p.value == 4 ? 12 : 10);
}

// PCL lets the value pick a fixed or floating underline, but it is not read here: the state has
// one flag for both.
void PclCommandHandlers::EnableUnderline(P& printer, const Param&) {
  printer.state_.underline = true;
}

void PclCommandHandlers::DisableUnderline(P& printer, const Param&) {
  printer.state_.underline = false;
}

// A downloaded font, or one chosen by its number: the nearest built-in font
// draws its text. The note fits the completion screen's 73 columns.
constexpr char kSoftFontNote[] =
    "Soft fonts cannot be drawn in a PDF: the nearest built-in font stands in.";

// Serves three rows of the table. It leaves the font state as it is, so the characteristics
// selected before stay in force.
void PclCommandHandlers::SoftFont(P& printer, const Param&) { printer.Note(kSoftFontNote); }

// Rectangles.

void PclCommandHandlers::HorizontalRectangleSizePclUnits(P& printer, const Param& p) {
  // At 300 units to the inch a unit is 720 / 300 = 2.4 decipoints. The size is converted now, so a
  // later Unit of Measure command does not alter it.
  const double unit = kInch / printer.state_.unitsPerInch;
  printer.state_.rectWidth = std::max(0.0, p.value * unit);
}

void PclCommandHandlers::VerticalRectangleSizePclUnits(P& printer, const Param& p) {
  const double unit = kInch / printer.state_.unitsPerInch;
  // A negative size becomes 0, which FillRectangularArea then skips.
  printer.state_.rectHeight = std::max(0.0, p.value * unit);
}

void PclCommandHandlers::HorizontalRectangleSizeDecipoints(P& printer, const Param& p) {
  // Writes the same field as the PCL unit command, so whichever came last sets the width.
  printer.state_.rectWidth = std::max(0.0, p.value);
}

void PclCommandHandlers::VerticalRectangleSizeDecipoints(P& printer, const Param& p) {
  printer.state_.rectHeight = std::max(0.0, p.value);
}

void PclCommandHandlers::AreaFillId(P& printer, const Param& p) {
  // A percentage of black, read only by fill pattern 2. The limits keep the gray worked out from
  // it between 0 and 1.
  printer.state_.shading = std::clamp(p.value, 0.0, 100.0);
}

// Draws with the cursor at the rectangle's upper left corner. The state is only read, so cursor
// and size stay for the next rectangle.
void PclCommandHandlers::FillRectangularArea(P& printer, const Param& p) {
  const PageState& s = printer.state_;
  int pattern = static_cast<int>(p.value);
  if (pattern == 1) return;  // white fill: nothing on white paper
  // Gray runs from 0 for black to 1 for white: a shading of 30 gives 1 - 0.3 = 0.7. Patterns other
  // than 0, 1 and 2 are drawn as an even half gray.
  double gray = pattern == 0 ? 0.0 : pattern == 2 ? 1 - s.shading / 100 : 0.5;
  double top = s.top + s.y;
  // The part beyond the page is cut off: 300 decipoints from a top of 7800 on a page of 7920 leave
  // 120.
  double height = std::min(s.rectHeight, s.PageLength() - top);
  double width = std::min(s.rectWidth, s.PageWidth() - s.x);
  // Catches a size that is still 0 as well as a cursor at or past the right or bottom edge, where
  // the cut leaves nothing.
  if (width <= 0 || height <= 0) return;
  printer.Fill({s.SheetX(s.x), top / kPoint, width / kPoint, height / kPoint, gray});
}

}  // namespace render
