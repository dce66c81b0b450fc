// The font options form: the default font options, edited as short texts,
// with a panel of valid selections, presets, the soft-font download and a
// save to the configuration file.
#pragma once

#include <string_view>

#include "screens/font_option_texts.h"

// The whole screen from opening to closing; the screen beneath comes back.
void ShowFontOptionsScreen();
// Title, labels, field texts, the lines per page and the key hints.
void DrawFontOptionsScreen();
// The editing loop with its panel of valid selections, until Esc.
void RunFontOptionsForm();

// Tests put stand-ins for saving the options and loading soft fonts;
// nullptr puts the real ones back.
using WriteConfigFn = void (*)();
using LoadSoftFontsFn = void (*)(std::string_view mask);
void SetFontScreenActionsForTest(WriteConfigFn write, LoadSoftFontsFn load);
