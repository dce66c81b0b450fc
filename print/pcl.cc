#include "print/pcl.h"

#include <cmath>

#include "platform/number_text.h"

namespace pcl {
namespace {

// ESC & a: the cursor and the horizontal margins.
constexpr std::string_view kCursorAndMargins = "\x1b&a";
// ESC * c: the rectangle; pattern 0 fills it solid black.
constexpr std::string_view kRectangle = "\x1b*c";
// ESC & l: line spacing among the page controls.
constexpr std::string_view kPageControl = "\x1b&l";
// ESC & k: the HMI in 120ths of an inch; 0.5 is a step of 1/240 inch.
constexpr std::string_view kFineHmi = "\x1b&k0.5H";
constexpr int kFineStepsPerInch = 240;

}  // namespace

std::string LineSpacing(std::string_view fortyEighths) {
  return std::string(kPageControl) + std::string(fortyEighths) + "C";
}

std::string Margins(double left, double right) {
  return std::string(kCursorAndMargins) + "r" + FormatOneDecimal(left) + "l" +
         FormatOneDecimal(right) + "M";
}

std::string RightMargin(double right) {
  return std::string(kCursorAndMargins) + "r" + FormatOneDecimal(right) + "M";
}

std::string FineLeftMargin(double inches) {
  return std::string(kFineHmi) + std::string(kCursorAndMargins) +
         std::to_string(std::lround(inches * kFineStepsPerInch)) + "L" + std::string(kPitch17);
}

std::string WholeColumnMargins(int left, int right) {
  return std::string(kCursorAndMargins) + "0r" + std::to_string(right) + "m" +
         std::to_string(left) + "L";
}

std::string CursorAt(int row, int column) {
  return std::string(kCursorAndMargins) + std::to_string(row) + "r" + std::to_string(column) + "C";
}

std::string CursorAtDecipoints(double x, int y) {
  return std::string(kCursorAndMargins) + FormatOneDecimal(x) + "h" + std::to_string(y) + "V";
}

std::string Rule(double width, double height) {
  return std::string(kRectangle) + FormatOneDecimal(width) + "h" + FormatOneDecimal(height) + "v0P";
}

}  // namespace pcl
