// The font options form: the default font options, edited as short texts,
// with a panel of valid selections, presets, the soft-font download and a
// save to the configuration file.
#pragma once

#include <string_view>

#include "screens/font_option_texts.h"
#include "screens/form_actions.h"

// The whole screen from opening to closing; the screen beneath comes back.
// F3 and F4 do what actions say.
void ShowFontOptionsScreen(const FormActions& actions);
// Title, labels, field texts, the lines per page and the key hints.
void DrawFontOptionsScreen();
// The editing loop with its panel of valid selections, until Esc.
void RunFontOptionsForm(const FormActions& actions);
