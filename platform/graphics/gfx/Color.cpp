/*
 * Converts hue, saturation and brightness to RGB with the six-sector hexagon model. Hue wraps to
 * its fractional part, for example 1.25 becomes 0.25 and -0.25 becomes 0.75. Saturation and
 * brightness are clamped to 0..1, and alpha passes through unchanged.
 */
#include "gfx/Color.h"

#include <algorithm>
#include <cmath>

namespace gfx {

Color Color::hsb(double hue, double saturation, double brightness, double alpha) {
  double h = hue - std::floor(hue);  // hue wraps, as on the phone
  double s = std::clamp(saturation, 0.0, 1.0), v = std::clamp(brightness, 0.0, 1.0);
  double sector = h * 6;
  // Here % 6 keeps i in 0..5 even if h * 6 rounds up to 6.
  int i = static_cast<int>(std::floor(sector)) % 6;
  double f = sector - std::floor(sector);
  double p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
  // For hue 0.5 with s = v = 1, the sector is 3 and f is 0, so p = 0, q = 1, t = 0, giving {0, 1,
  // 1}: cyan.
  switch (i) {
    case 0: return {v, t, p, alpha};
    case 1: return {q, v, p, alpha};
    case 2: return {p, v, t, alpha};
    case 3: return {p, q, v, alpha};
    case 4: return {t, p, v, alpha};
    default: return {v, p, q, alpha};
  }
}

}  // namespace gfx
