// The printer commands the booklet engine sends, each named once. Sequences
// are built from these names so that a reader sees what is asked of the
// printer rather than a row of escapes.
#pragma once

#include <string>
#include <string_view>

namespace pcl {

inline constexpr std::string_view kEsc = "\x1b";

// "\033" where a hex escape would swallow the letter or digit after it.
inline constexpr std::string_view kReset = "\033E";
inline constexpr std::string_view kLandscape = "\x1b&l1O";
inline constexpr std::string_view kPerforationSkipOff = "\x1b&l0L";
// Page size; it resets the margins, so it goes before the orientation.
inline constexpr std::string_view kPaperA4 = "\x1b&l26A";
// Both sides of each sheet, bound on the short edge as a landscape booklet
// folds; and one side again.
inline constexpr std::string_view kDuplexShortEdge = "\x1b&l2S";
inline constexpr std::string_view kSimplex = "\x1b&l0S";
inline constexpr std::string_view kCopiesPrefix = "\x1b&l";  // + count + kCopiesSuffix
inline constexpr std::string_view kCopiesSuffix = "X";
inline constexpr std::string_view kFormFeed = "\x0c";
inline constexpr std::string_view kCarriageReturn = "\r";
inline constexpr std::string_view kLineEnd = "\r\n";

// Symbol sets: PC-8 goes with typefaces below 4, ASCII with the others;
// a UTF-8 text takes Windows Latin 1 in place of ASCII, which has no accents.
inline constexpr std::string_view kSymbolSetPc8 = "\x1b(10U";
inline constexpr std::string_view kSymbolSetAscii = "\x1b(0U";
inline constexpr std::string_view kSymbolSetWindowsLatin1 = "\x1b(19U";
// Every character whole, for an output drawn as PDF, whose fonts have them.
inline constexpr std::string_view kSymbolSetUtf8 = "\x1b(18N";

// The fixed font and page setting every page starts from.
inline constexpr std::string_view kFixedSpacing = "\x1b(s0P";
inline constexpr std::string_view kPitch17 = "\x1b(s17H";
inline constexpr std::string_view kLineSpacing514 = "\x1b&l5.14C";  // 5.14/48 inch a line
inline constexpr std::string_view kTextLength70 = "\x1b&l70F";
inline constexpr std::string_view kTopMargin5 = "\x1b&l5E";
inline constexpr std::string_view kSixLinesPerInch = "\x1b&l6D";
// Sent ahead of the title page exactly as printers have always received it
// ("&110F", not "&l10F").
inline constexpr std::string_view kTitleTextLength = "\x1b&110F";
// The cover's frame font: fixed spacing as well as the pitch, so that its
// columns fall where they should whatever face the text ended in.
inline constexpr std::string_view kFixedPitch10 = "\x1b(s0p10H";

// Font selection: kFontPrefix + spacing "p" pitch "h" height "v" style "s"
// weight "b" typeface "T".
inline constexpr std::string_view kFontPrefix = "\x1b(s";
inline constexpr std::string_view kUnderlineOn = "\x1b&dD";
inline constexpr std::string_view kUnderlineOff = "\x1b&d@";
// Line spacing (Vertical Motion Index) in 48ths of an inch, as the text
// gives it ("5.14").
std::string LineSpacing(std::string_view fortyEighths);

// Margins count columns of the HMI in force, with one decimal ("5.0"),
// from the left edge of the logical page; kClearMargins goes first.
inline constexpr std::string_view kClearMargins = "\0339";
// Row 0, the left margin, the right margin: each half of a side starts at
// its top.
std::string Margins(double left, double right);
// Row 0 and the right margin alone.
std::string RightMargin(double right);
// A left margin between columns, inches from the logical page's edge: the
// HMI is set to a fine step (1/240 inch) for that command alone and then
// back to the page's 17 pitch.
std::string FineLeftMargin(double inches);
// Row 0, then the right margin before the left, in whole columns: a left
// margin past the right one in force would be refused.
std::string WholeColumnMargins(int left, int right);

// The cursor at a row and column of the line spacing and HMI in force.
std::string CursorAt(int row, int column);
// The cursor at x decipoints (one decimal) and y decipoints below the top
// margin.
std::string CursorAtDecipoints(double x, int y);

// A solid black rule from the cursor, width by height decipoints (one
// decimal each).
std::string Rule(double width, double height);

}  // namespace pcl

static_assert(pcl::kReset.size() == 2 && pcl::kClearMargins.size() == 2);
