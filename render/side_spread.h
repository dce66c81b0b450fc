// A spread of the folded booklet, made of the halves of two sheet sides.
#pragma once

#include "render/side_drawing.h"

namespace render {

// The half left of the fold from one side and the half right of it from
// another, as the pages face each other in the folded booklet; either may
// be missing (the front cover stands alone, and the back).
SideDrawing Spread(const SideDrawing* left, const SideDrawing* right);

}  // namespace render
