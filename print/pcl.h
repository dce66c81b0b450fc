// The printer commands the booklet engine sends, each named once. Sequences
// are built from these names so that a reader sees what is asked of the
// printer rather than a row of escapes.
#pragma once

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
// Line spacing in 48ths of an inch: kLineSpacingPrefix + value + "C".
inline constexpr std::string_view kLineSpacingPrefix = "\x1b&l";
inline constexpr std::string_view kLineSpacingSuffix = "C";

// Margins and cursor: kClearMargins, then kCursorPrefix + "r" (row 0) +
// left "l" + right "M".
inline constexpr std::string_view kClearMargins = "\0339";
inline constexpr std::string_view kCursorPrefix = "\x1b&a";
// A margin command counts columns of the HMI in force. For a margin between
// columns, the HMI is set to a fine step for that command alone (kFineHmi:
// 0.5/120 inch), then kCursorPrefix + steps + kLeftMarginSuffix, then the
// page's pitch again (kPitch17), which sets the HMI back.
inline constexpr std::string_view kFineHmi = "\x1b&k0.5H";
inline constexpr int kFineStepsPerInch = 240;
inline constexpr std::string_view kLeftMarginSuffix = "L";
// Rule: kCursorPrefix + x "h0V", then kRectanglePrefix + "1.0h" + length "v0P".
inline constexpr std::string_view kRectanglePrefix = "\x1b*c";

}  // namespace pcl

static_assert(pcl::kReset.size() == 2 && pcl::kClearMargins.size() == 2);
