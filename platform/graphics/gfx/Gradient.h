#pragma once
#include <vector>

#include "gfx/Color.h"

namespace gfx {

struct GradientStop {
  double location = 0;
  Color color;
  bool operator==(const GradientStop&) const = default;
};

struct Gradient {
  std::vector<GradientStop> stops;
  bool operator==(const Gradient&) const = default;
  // Evenly spaced stops, like a gradient made with no locations.
  static Gradient evenly(const std::vector<Color>& colors);
};

// Whether the end colours extend beyond the gradient's two ends (phone's option bits).
enum GradientOptions : unsigned {
  kGradientDrawsBeforeStart = 1 << 0,
  kGradientDrawsAfterEnd = 1 << 1,
};

}  // namespace gfx
