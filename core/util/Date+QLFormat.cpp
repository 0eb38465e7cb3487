/*
 * Breaks dates into calendar fields, moves them by calendar or fixed amounts, and formats and
 * parses them as text. Each field getter goes through the current calendar's components and reads
 * a missing field as 0, or false for the leap-month flag. Years, months and weeks are added
 * through the calendar, while days, hours, minutes and seconds are added as fixed second counts.
 * Formatting and parsing make a new formatter per call, except the ISO pair, which share one
 * formatter kept for the process.
 */
#include "core/util/Date+QLFormat.h"

#include <cmath>

#include "fnd/Calendar.h"
#include "fnd/DateFormatter.h"

namespace {

constexpr const char* kISOFormat = "yyyy-MM-dd'T'HH:mm:ssZ";
// The ISO formatter's locale is fixed, unlike the other formatters here, which take the calendar's
// default.
constexpr const char* kPOSIXLocale = "en_US_POSIX";

fnd::DateComponents components(fnd::Date date) { return fnd::Calendar::current().components(date); }

// The member pointer names the one field to set, so one helper serves years, months and weeks;
// every other amount stays empty.
fnd::Date addingCalendar(fnd::Date date, std::optional<int> fnd::DateComponents::*field, int amount) {
  fnd::DateComponents amounts;
  amounts.*field = amount;
  return fnd::Calendar::current().adding(amounts, date);
}

// One formatter made on first use serves writing and reading, in the zone of that moment.
const fnd::DateFormatter& isoFormatter() {
  static const fnd::DateFormatter formatter(kISOFormat, fnd::Calendar::defaultTimeZone(), kPOSIXLocale);
  return formatter;
}

}  // namespace

int year(fnd::Date date) { return components(date).year.value_or(0); }
int month(fnd::Date date) { return components(date).month.value_or(0); }
int day(fnd::Date date) { return components(date).day.value_or(0); }
int hour(fnd::Date date) { return components(date).hour.value_or(0); }
int minute(fnd::Date date) { return components(date).minute.value_or(0); }
int second(fnd::Date date) { return components(date).second.value_or(0); }
int nanosecond(fnd::Date date) { return components(date).nanosecond.value_or(0); }
int weekday(fnd::Date date) { return components(date).weekday.value_or(0); }
int weekdayOrdinal(fnd::Date date) { return components(date).weekdayOrdinal.value_or(0); }
int weekOfMonth(fnd::Date date) { return components(date).weekOfMonth.value_or(0); }
int weekOfYear(fnd::Date date) { return components(date).weekOfYear.value_or(0); }
int yearForWeekOfYear(fnd::Date date) { return components(date).yearForWeekOfYear.value_or(0); }
int quarter(fnd::Date date) { return components(date).quarter.value_or(0); }
bool isLeapMonth(fnd::Date date) { return components(date).isLeapMonth.value_or(false); }

bool isLeapYear(fnd::Date date) {
  int y = year(date);
  // Gregorian rule from the year alone: 2000 and 2024 are leap years, 1900 is not.
  return y % 400 == 0 || (y % 4 == 0 && y % 100 != 0);
}

bool isToday(fnd::Date date) {
  auto now = fnd::Date::now();
  // Dates a full day or more away are ruled out first, so the day-of-month comparison cannot match
  // the same day number in another month.
  if (std::fabs(date.secondsSince(now)) >= 86400) return false;
  return day(date) == day(now);
}

// A date is yesterday when one day later it is today: 23:00 yesterday becomes 23:00 today.
bool isYesterday(fnd::Date date) { return isToday(dateByAddingDays(date, 1)); }

fnd::Date dateByAddingYears(fnd::Date date, int years) {
  return addingCalendar(date, &fnd::DateComponents::year, years);
}

fnd::Date dateByAddingMonths(fnd::Date date, int months) {
  return addingCalendar(date, &fnd::DateComponents::month, months);
}

fnd::Date dateByAddingWeeks(fnd::Date date, int weeks) {
  return addingCalendar(date, &fnd::DateComponents::weekOfYear, weeks);
}

// Fixed 86400-second days, unlike the calendar-based helpers above; isYesterday goes through this
// one.
fnd::Date dateByAddingDays(fnd::Date date, int days) { return date.addingSeconds(86400.0 * days); }
fnd::Date dateByAddingHours(fnd::Date date, int hours) { return date.addingSeconds(3600.0 * hours); }
fnd::Date dateByAddingMinutes(fnd::Date date, int minutes) { return date.addingSeconds(60.0 * minutes); }
fnd::Date dateByAddingSeconds(fnd::Date date, int seconds) { return date.addingSeconds(seconds); }

std::string stringWithFormat(fnd::Date date, const std::string& format) {
  return fnd::DateFormatter(format).format(date);
}

std::string stringWithFormat(fnd::Date date, const std::string& format,
                             const std::optional<std::string>& timeZone,
                             const std::optional<std::string>& locale) {
  // A missing zone or locale falls back to the calendar's default, read at each call.
  return fnd::DateFormatter(format, timeZone.value_or(fnd::Calendar::defaultTimeZone()),
                            locale.value_or(fnd::Calendar::defaultLocale()))
      .format(date);
}

std::string stringWithISOFormat(fnd::Date date) { return isoFormatter().format(date); }

std::optional<fnd::Date> dateWithString(const std::string& text, const std::string& format) {
  return fnd::DateFormatter(format).parse(text);
}

std::optional<fnd::Date> dateWithString(const std::string& text, const std::string& format,
                                        const std::optional<std::string>& timeZone,
                                        const std::optional<std::string>& locale) {
  // Parsing takes the same fallbacks as stringWithFormat, so a text written with given options
  // reads back with the same ones.
  return fnd::DateFormatter(format, timeZone.value_or(fnd::Calendar::defaultTimeZone()),
                            locale.value_or(fnd::Calendar::defaultLocale()))
      .parse(text);
}

std::optional<fnd::Date> dateWithISOFormatString(const std::string& text) { return isoFormatter().parse(text); }
