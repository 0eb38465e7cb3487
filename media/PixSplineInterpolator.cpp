/*
 * Splits the points into x and y sample lists, builds a spline on each, and evaluates both at one
 * index per parameter.
 */
#include "media/PixSplineInterpolator.h"

#include <algorithm>

PixSplineInterpolator::PixSplineInterpolator(const std::vector<gfx::Point>& points)
    : count_(points.size()), xSpline_(coordinates(points, false)), ySpline_(coordinates(points, true)) {}

std::vector<double> PixSplineInterpolator::coordinates(const std::vector<gfx::Point>& points, bool y) {
  std::vector<double> values;
  values.reserve(points.size());
  for (const gfx::Point& p : points) values.push_back(y ? p.y : p.x);
  return values;
}

gfx::Point PixSplineInterpolator::interpolatedPoint(double t) const {
  // Three points map t = 0.5 to index 1; an empty curve multiplies by 0, since count_ − 1 would
  // wrap.
  const double at = std::clamp(t, 0.0, 1.0) * (count_ > 0 ? static_cast<double>(count_ - 1) : 0.0);
  return {xSpline_.getValue(at), ySpline_.getValue(at)};
}
