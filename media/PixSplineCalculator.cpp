/*
 * Solves a natural cubic spline through unit-spaced samples once, at construction, and evaluates
 * its pieces on demand.
 */
#include "media/PixSplineCalculator.h"

#include <cmath>

PixSplineCalculator::PixSplineCalculator(const std::vector<double>& data)
    : a_(data), b_(data.size(), 0.0), c_(data.size(), 0.0), d_(data.size(), 0.0) {
  const std::size_t n = data.size();
  if (n < 2) return;
  // c_i holds the right-hand side first, then the solution (c_0 = c_{n−1} = 0: natural ends).
  std::vector<double> w(n, 0.0);
  for (std::size_t i = 1; i + 1 < n; ++i) c_[i] = 3 * (data[i + 1] - 2 * data[i] + data[i - 1]);
  // Forward sweep of c_{i−1} + 4c_i + c_{i+1} = rhs, with w holding each row's reduced upper
  // entry; for {0, 1, 0}, c_1 = −6 / 4 = −1.5.
  for (std::size_t i = 1; i + 1 < n; ++i) {
    c_[i] = (c_[i] - c_[i - 1]) / (4 - w[i - 1]);
    w[i] = 1 / (4 - w[i - 1]);
  }
  // With n = 2 this starts at 0 and does not run, so both c stay 0 and the piece is a line.
  for (std::size_t i = n - 2; i >= 1; --i) c_[i] -= w[i] * c_[i + 1];
  for (std::size_t i = 0; i + 1 < n; ++i) {
    d_[i] = (c_[i + 1] - c_[i]) / 3;
    b_[i] = data[i + 1] - data[i] - c_[i] - d_[i];
  }
}

double PixSplineCalculator::getValue(double x) const {
  const std::size_t n = a_.size();
  if (n == 0) return 0;
  if (n == 1) return a_[0];
  double j = std::floor(x);
  if (j < 0) j = 0;
  // Clamping keeps x outside 0 … n − 1 on an end piece: for {1, 3} and x = 2, i = 0 and u = 2.
  if (j > static_cast<double>(n - 2)) j = static_cast<double>(n - 2);
  const auto i = static_cast<std::size_t>(j);
  const double u = x - j;
  return a_[i] + u * (b_[i] + u * (c_[i] + u * d_[i]));
}
