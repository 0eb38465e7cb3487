/*
 * Keeps a ratio's sides by size rather than by argument order. The landscape flag decides which
 * side is the width.
 */
#include "media/PixRatio.h"

#include <algorithm>
#include <cstdlib>

// Signs are dropped and the sides ordered: (-3, 4) gives long side 4 and short side 3.
PixRatio::PixRatio(long value1, long value2)
    : longSide_(std::max(std::labs(value1), std::labs(value2))),
      shortSide_(std::min(std::labs(value1), std::labs(value2))) {}

double PixRatio::ratio() const {
  if (longSide_ == 0 || shortSide_ == 0) return 0;
  const double l = static_cast<double>(longSide_);
  const double s = static_cast<double>(shortSide_);
  // For sides 4 and 3, landscape gives 3/4 = 0.75 (height per width), and portrait gives 4/3 ≈
  // 1.33.
  return isLandscape_ ? s / l : l / s;
}

std::string PixRatio::description() const {
  if (longSide_ == 0 || shortSide_ == 0) return "Custom";
  const long width = isLandscape_ ? longSide_ : shortSide_;
  const long height = isLandscape_ ? shortSide_ : longSide_;
  return std::to_string(width) + " : " + std::to_string(height);
}
