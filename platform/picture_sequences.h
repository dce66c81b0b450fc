// A picture as the bytes that make a terminal show it, and take it away
// again: the kitty graphics protocol (a PNG in base64 chunks, placed over a
// block of cells), or sixel (through libsixel).
#pragma once

#include <string>
#include <string_view>

#include "platform/picture.h"

// Shows the PNG scaled into cols x rows cells from the cursor, which stays
// where it is.
std::string KittyShow(std::string_view png, int cols, int rows);
// Takes the picture KittyShow put up off the screen, and out of the
// terminal's memory.
std::string KittyRemove();
// The picture as sixel, from the cursor, pixel for pixel; empty when it
// could not be encoded.
std::string SixelShow(const Picture& picture);

// Base64 (RFC 4648, with padding).
std::string Base64(std::string_view bytes);
