#pragma once
#include <cstddef>
#include <vector>

// The natural cubic spline through the points (i, y_i), i = 0 … n − 1, with unit spacing,
// kept as the coefficients a, b, c, d of each piece a + u·(b + u·(c + u·d)), u = x − i.
// Outside 0 … n − 1 the end pieces carry on. A single point gives that value everywhere and
// no points give 0, so a caller's short array is never read past its end.
class PixSplineCalculator {
 public:
  explicit PixSplineCalculator(const std::vector<double>& data);

  std::size_t dataNum() const { return a_.size(); }
  double getValue(double x) const;

  // The second-order coefficients, for checking the solved system.
  const std::vector<double>& c() const { return c_; }

 private:
  std::vector<double> a_, b_, c_, d_;
};
