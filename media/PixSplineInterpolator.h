#pragma once
#include <cstddef>
#include <vector>

#include "gfx/Geometry.h"
#include "media/PixSplineCalculator.h"

// A curve through points in order: one spline over their x values and one over their y
// values, both indexed by the point's number, walked by a parameter from 0 to 1.
class PixSplineInterpolator {
 public:
  explicit PixSplineInterpolator(const std::vector<gfx::Point>& points);

  std::size_t numberOfPoints() const { return count_; }
  // The point at t, clamped to 0 … 1 and spread over the points' numbers 0 … n − 1.
  gfx::Point interpolatedPoint(double t) const;

 private:
  static std::vector<double> coordinates(const std::vector<gfx::Point>& points, bool y);

  std::size_t count_;
  PixSplineCalculator xSpline_;
  PixSplineCalculator ySpline_;
};
