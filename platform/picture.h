// A picture in memory: 8-bit red, green and blue for each pixel, row by row
// from the top.
#pragma once

#include <cstdint>
#include <vector>

struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;  // 3 * width * height bytes

  bool Empty() const { return width <= 0 || height <= 0; }
};
