// A sheet side's drawing as text, for the drawing helper to hand it to the
// program and back: every number written so that it reads back exactly, so
// that the program's preview draws what the helper's interpreter made.
//   side WIDTH HEIGHT
//   run FAMILY(m|s|r) BOLD ITALIC SIZE BASELINE STRETCH {CHAR X}...
//   box X Y WIDTH HEIGHT GRAY
// one a line; CHAR is the character's code, in decimal.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "render/side_drawing.h"

namespace render {

std::string SideDrawingText(const SideDrawing& side);

// The drawing text gives, in *side; false (and *side empty) when it is not
// such a text, or a number in it is out of range.
bool SideDrawingFromText(std::string_view text, SideDrawing* side);

// Numbers written as the drawing text has them, a space between each, and
// read back; false when text holds anything else.
std::string NumbersText(std::initializer_list<double> values);
bool NumbersFromText(std::string_view text, std::vector<double>* values);

}  // namespace render
