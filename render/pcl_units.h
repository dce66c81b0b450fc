// Units and limits the PCL page model counts in: decipoints (1/720 inch).
#pragma once

#include <cstddef>

namespace render::pcl_units {

inline constexpr double kSlack = 1e-6;  // decipoints: rounding in sums of spacings
inline constexpr double kInch = 720;
inline constexpr double kPoint = 10;
// A 300-dot printer's dot: what a font's own spacing is rounded to.
inline constexpr double kDot = kInch / 300;
inline constexpr int kMaxCopies = 999;
inline constexpr std::size_t kCursorStackDepth = 20;

}  // namespace render::pcl_units
