/*
 * Builds gradients with stops spread evenly from 0 to 1.
 */
#include "gfx/Gradient.h"

namespace gfx {

Gradient Gradient::evenly(const std::vector<Color>& colors) {
  Gradient g;
  for (std::size_t i = 0; i < colors.size(); ++i) {
    // One colour sits at 0; otherwise three colours give 0, 0.5 and 1.
    double location = colors.size() == 1 ? 0 : static_cast<double>(i) / (colors.size() - 1);
    g.stops.push_back({location, colors[i]});
  }
  return g;
}

}  // namespace gfx
