/*
 * Converts between the numbers in FontOptions and the short texts that stand in the form's fields.
 * Going out, a number is printed and cut to its field's width; coming back, a text is stripped to
 * its first digit or point and then read strictly, so junk in front is tolerated and junk behind
 * is not.
 */
#include "screens/font_option_texts.h"

#include <cstdio>

#include "platform/number_text.h"
#include "settings/settings.h"

namespace {

// A whole decimal number of digits only, or nothing.
bool ReadWhole(std::string_view s, int& value) {
  if (s.empty()) return false;
  int v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
    // Tested after each digit, so v stays within 327679 and cannot overflow, and an accepted value
    // fits int16_t.
    if (v > 32767) return false;
  }
  value = v;
  return true;
}

// Digits with at most one point among them ("12." and ".5" included).
bool ReadDecimal(std::string_view s, double& value) {
  double whole = 0, scale = 1;
  bool point = false, digit = false;
  for (char c : s) {
    if (c == '.') {
      if (point) return false;
      point = true;
    } else if (c >= '0' && c <= '9') {
      digit = true;
      if (point) {
        // For "12.5" scale is 0.1 at the 5, so 12 grows by 0.5.
        scale /= 10;
        whole += (c - '0') * scale;
      } else {
        whole = whole * 10 + (c - '0');
      }
    } else {
      return false;
    }
  }
  // A lone "." gets this far but is no number.
  if (!digit) return false;
  value = whole;
  return true;
}

int16_t WholeNumber(std::string_view text) {
  int v = 0;
  // "a5" gives 5, but "5a" fails as a whole and gives 0.
  return static_cast<int16_t>(ReadWhole(StripToNumber(text), v) ? v : 0);
}

}  // namespace

std::string LinesPerInchText(double lpi) { return FormatOneDecimal(lpi); }

std::string StripToNumber(std::string_view text) {
  std::size_t start = text.find_first_of("0123456789.");
  if (start == std::string_view::npos) return "0";
  return std::string(text.substr(start));
}

FontOptionTexts FontOptionsToTexts(const FontOptions& f) {
  FontOptionTexts t;
  t.TypefaceText = std::to_string(f.Typeface);
  t.SpacingText = std::to_string(f.Spacing);
  t.PitchText = std::to_string(f.Pitch);
  t.HeightText = std::to_string(f.Height);
  t.ItalicsText = std::to_string(f.Italics);
  t.WeightText = std::to_string(f.Weight);
  // 12.0 is cut to "12." in three characters, which ReadDecimal takes back as 12.
  t.LinesPerInchText = LinesPerInchText(f.LinesPerInch);
  t.EscapeCharText = f.EscapeChar;
  t.MaxCharsPerLineText = std::to_string(f.MaxCharsPerLine);
  t.StartingPageNumText = std::to_string(f.StartingPageNum);
  return t;
}

bool TextsToFontOptions(const FontOptionTexts& t, FontOptions& f) {
  f.Typeface = WholeNumber(t.TypefaceText);
  f.Spacing = WholeNumber(t.SpacingText);
  f.Pitch = WholeNumber(t.PitchText);
  f.Height = WholeNumber(t.HeightText);
  f.Italics = WholeNumber(t.ItalicsText);
  f.Weight = WholeNumber(t.WeightText);
  f.MaxCharsPerLine = WholeNumber(t.MaxCharsPerLineText);
  f.StartingPageNum = WholeNumber(t.StartingPageNumText);
  f.EscapeChar = t.EscapeCharText;
  // A spacing of 0 lines per inch would give pages of no lines at all.
  double lpi = 0;
  // By now the other fields are stored, so false means that just LinesPerInch kept its value.
  if (!ReadDecimal(StripToNumber(t.LinesPerInchText), lpi) || lpi <= 0) return false;
  f.LinesPerInch = lpi;
  return true;
}
