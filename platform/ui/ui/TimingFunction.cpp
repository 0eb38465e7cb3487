#include "ui/TimingFunction.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {
// One coordinate of the cubic Bézier with ends 0 and 1.
double bezier(double p1, double p2, double s) {
  double u = 1 - s;
  return 3 * u * u * s * p1 + 3 * u * s * s * p2 + s * s * s;
}
double bezierSlope(double p1, double p2, double s) {
  double u = 1 - s;
  return 3 * u * u * p1 + 6 * u * s * (p2 - p1) + 3 * s * s * (1 - p2);
}
}  // namespace

double TimingFunction::evaluate(double t) const {
  t = std::clamp(t, 0.0, 1.0);
  if (x1_ == y1_ && x2_ == y2_) return t;
  // Solve x(s) = t: Newton steps, then bisection if the slope is too flat.
  double s = t;
  for (int i = 0; i < 8; ++i) {
    double err = bezier(x1_, x2_, s) - t;
    if (std::fabs(err) < 1e-7) return bezier(y1_, y2_, s);
    double slope = bezierSlope(x1_, x2_, s);
    if (std::fabs(slope) < 1e-6) break;
    s -= err / slope;
  }
  double lo = 0, hi = 1;
  s = t;
  for (int i = 0; i < 60; ++i) {
    double x = bezier(x1_, x2_, s);
    if (std::fabs(x - t) < 1e-9) break;
    (x < t ? lo : hi) = s;
    s = (lo + hi) / 2;
  }
  return bezier(y1_, y2_, s);
}

}  // namespace ui
