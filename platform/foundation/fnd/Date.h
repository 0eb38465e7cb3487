#pragma once
#include <compare>

namespace fnd {

// A point in time: seconds since 1970-01-01 00:00 UTC, independent of zone and calendar.
struct Date {
  double secondsSince1970 = 0;

  // The wall time of the process clock, so tests can set "now".
  static Date now();

  Date addingSeconds(double seconds) const { return Date{secondsSince1970 + seconds}; }
  // Negative when this date is earlier than `other`.
  double secondsSince(Date other) const { return secondsSince1970 - other.secondsSince1970; }

  auto operator<=>(const Date&) const = default;
};

}  // namespace fnd
