// The font options form: the default font options, edited as short texts,
// with a panel of valid selections, presets, the soft-font download and a
// save to the configuration file.
#pragma once

#include <string>
#include <string_view>

#include "platform/text.h"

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
extern FontOptionTexts fontOptionTexts;

// The whole screen from opening to closing; the screen beneath comes back.
void ShowFontOptionsScreen();
// Title, labels, field texts, the lines per page and the key hints.
void DrawFontOptionsScreen();
// The editing loop with its panel of valid selections, until Esc.
void RunFontOptionsForm();
void FontOptionsToTexts();
// Sets the font options from the texts. A lines-per-inch text that does not
// read as a number above 0 keeps the value in force; the result says whether
// it did read.
bool TextsToFontOptions();
// The text from its first digit or point on; "0" when it has none.
std::string StripToNumber(std::string_view text);

// Tests put stand-ins for saving the options and loading soft fonts;
// nullptr puts the real ones back.
using WriteConfigFn = void (*)();
using LoadSoftFontsFn = void (*)(std::string_view mask);
void SetFontScreenActionsForTest(WriteConfigFn write, LoadSoftFontsFn load);
