// The font options form: the default font options, edited as short texts,
// with a panel of valid selections, presets, the soft-font download and a
// save to the configuration file.
#pragma once

#include <string_view>

#include "screens/font_option_texts.h"
#include "screens/form_actions.h"

// The whole screen from opening to closing, editing font (the lines per
// page as the geometry gives them); the screen beneath comes back. F3 and
// F4 do what actions say: the soft fonts for the booklet's paper, font
// saved with booklet.
void ShowFontOptionsScreen(FontOptions& font, const BookletOptions& booklet,
                           const PageGeometry& geometry, const FormActions& actions);
