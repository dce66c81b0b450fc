// A sheet side as a picture for the screen, drawn with cairo from the same
// drawing as its PDF page: white paper, black ink, the side's own shape.
#pragma once

#include <string>

#include "platform/picture.h"
#include "render/font_library.h"
#include "render/side_drawing.h"

namespace render {

// The side scaled to the largest size that fits max_width x max_height
// pixels; empty when either is below one pixel or the side has no size.
Picture DrawSidePicture(const SideDrawing& side, FontLibrary& fonts, int max_width, int max_height);

// The picture as a PNG file's bytes; empty when it could not be made.
std::string PngOf(const Picture& picture);
// A PNG file's pixels; an empty picture when the bytes are no PNG.
Picture PictureFromPng(const std::string& png);

}  // namespace render
