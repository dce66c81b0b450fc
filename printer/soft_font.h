// Soft-font download: delete the loaded fonts, choose files, send each.
#pragma once

#include <string_view>

#include "platform/paper_size.h"

// F3 on the font options screen, with the soft-font location mask; the
// printer is told of a job for the booklet's paper.
void LoadSoftFonts(std::string_view mask, paper::Size paper);
