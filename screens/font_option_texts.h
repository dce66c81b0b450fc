// The numeric font options as the font options form edits them: short texts,
// turned into FontOptions and back.
#pragma once

#include <string>
#include <string_view>

#include "platform/text.h"
#include "settings/settings.h"

// The numeric font options and the escape character as the form edits them.
struct FontOptionTexts {
  Text<2> TypefaceText;
  Text<1> SpacingText;
  Text<2> PitchText;
  Text<2> HeightText;
  Text<1> ItalicsText;
  Text<1> WeightText;
  Text<3> LinesPerInchText;
  Text<1> EscapeCharText;
  Text<2> MaxCharsPerLineText;
  Text<3> StartingPageNumText;
};

// The texts of f.
FontOptionTexts FontOptionsToTexts(const FontOptions& f);
// Sets f from the texts t. A lines-per-inch text that does not read as a
// number above 0 keeps the value in force; the result says whether it did
// read.
bool TextsToFontOptions(const FontOptionTexts& t, FontOptions& f);
// The text from its first digit or point on; "0" when it has none.
std::string StripToNumber(std::string_view text);
// Lines per inch as the form shows them, with one decimal.
std::string LinesPerInchText(double lpi);
