#pragma once
#include <cmath>
#include <limits>
#include <type_traits>

namespace fnd {

// `value` truncated toward zero into integer type T, or T's nearest bound when out of range
// (NaN gives 0). A plain cast of an out-of-range double is undefined behaviour, and numbers in
// replies, stored values and layout widths come from outside.
template <typename T>
T saturatingCast(double value) {
  static_assert(std::is_integral_v<T>);
  if (std::isnan(value)) return 0;
  // The bounds as doubles: max() rounds up to 2^63 (or 2^31 exactly), which is out of range.
  constexpr double upper = static_cast<double>(std::numeric_limits<T>::max());
  constexpr double lower = static_cast<double>(std::numeric_limits<T>::min());
  if (value >= upper) return std::numeric_limits<T>::max();
  if (value <= lower) return std::numeric_limits<T>::min();
  return static_cast<T>(value);
}

}  // namespace fnd
