/*
 * Turns a date into a short text relative to the clock's now, and counts whole hours between two
 * dates. Past a day, formattedTime compares calendar years to pick the date pattern.
 */
#include "core/util/Date+QLExtension.h"

#include <cmath>

#include "core/util/Date+QLFormat.h"
#include "core/util/DateFormatter+Category.h"

std::string formattedTime(fnd::Date date) {
  double interval = date.secondsSince(fnd::Date::now());
  // A positive interval is a future date, so it also reads as the first text.
  if (interval > -300) return "刚刚";
  // Minutes are floored: 330 s ago gives floor(5.5) = 5.
  if (interval > -3600) return std::to_string(static_cast<long>(std::floor(-interval / 60))) + "分钟前";
  // 90 minutes ago is −5400: past the minute range, and floor(5400 / 3600) gives 1 hour.
  if (interval > -86400) return std::to_string(static_cast<long>(std::floor(-interval / 3600))) + "小时前";
  bool thisYear = year(date) == year(fnd::Date::now());
  return dateFormatterWithFormat(thisYear ? "MM月dd日" : "yyyy年MM月dd日").format(date);
}

long hoursAfterDate(fnd::Date date, fnd::Date other) {
  // The cast truncates toward zero: −5400 s gives −1, not −2.
  return static_cast<long>(date.secondsSince(other) / 3600);
}
