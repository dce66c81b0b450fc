/*
 * Builds one drawing from two by filtering: each source gives only the marks on its own side of
 * the fold, with their positions unchanged.
 */
#include "render/side_spread.h"

#include <utility>

namespace render {

SideDrawing Spread(const SideDrawing* left, const SideDrawing* right) {
  SideDrawing spread;
  const SideDrawing* shape = left ? left : right;
  if (!shape) return spread;
  spread.width = shape->width;
  spread.height = shape->height;
  // Both sources are cut at this fold, taken from left when it is given.
  const double fold = shape->width / 2;
  auto take = [&](const SideDrawing* from, bool leftHalf) {
    if (!from) return;
    for (const TextRun& run : from->runs) {
      TextRun half{run.face, run.size, run.baseline, run.stretch, {}};
      // A character goes whole to the half where its x lies; one exactly on the fold goes right.
      for (const PlacedChar& c : run.chars)
        if ((c.x < fold) == leftHalf) half.chars.push_back(c);
      if (!half.chars.empty()) spread.runs.push_back(std::move(half));
    }
    for (const Box& box : from->boxes) {
      // The rule along the fold is printed with the right half.
      const bool rightHalf = box.height > from->height / 2 || box.x + box.width / 2 >= fold;
      if (rightHalf != leftHalf) spread.boxes.push_back(box);
    }
  };
  take(left, true);
  take(right, false);
  return spread;
}

}  // namespace render
