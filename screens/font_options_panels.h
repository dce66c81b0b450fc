// The help texts of the font options form: the "Valid Selections" panel of
// each field and the list of function keys.
#pragma once

// The fields of the font options form, numbered from 1.
inline constexpr int kFontFieldCount = 12;

// Fills the "Valid Selections" panel with the texts of field current (1 to
// kFontFieldCount).
void ShowFontPanel(int current);
// The "Function Keys" box over the form until a key is pressed.
void ShowFontFunctionKeys();
