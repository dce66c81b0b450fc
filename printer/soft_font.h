// Soft-font download: delete the loaded fonts, choose files, send each.
#pragma once

#include <string_view>

// F3 on the font options screen, with the soft-font location mask.
void LoadSoftFonts(std::string_view mask);
