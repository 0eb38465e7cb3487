#pragma once
#include <memory>
#include <optional>
#include <string>

#include "fnd/Date.h"

namespace fnd {

// Calendar fields; an empty field is not set (reading) or not asked for (building, adding).
// Months, days and weekdays count from 1, weekday 1 being Sunday, as on the phone.
struct DateComponents {
  std::optional<int> era;
  std::optional<int> year;
  std::optional<int> month;
  std::optional<int> day;
  std::optional<int> hour;
  std::optional<int> minute;
  std::optional<int> second;
  std::optional<int> nanosecond;
  std::optional<int> weekday;
  std::optional<int> weekdayOrdinal;
  std::optional<int> quarter;
  std::optional<int> weekOfMonth;
  std::optional<int> weekOfYear;
  std::optional<int> yearForWeekOfYear;
  std::optional<bool> isLeapMonth;

  bool operator==(const DateComponents&) const = default;
};

// The Gregorian calendar in one time zone and locale (the locale decides the first day of
// the week). Copies share their immutable set-up and are safe to use from any thread.
class Calendar {
 public:
  // The process defaults are the phone's: Asia/Shanghai and zh_CN. Tests may change them.
  static void setDefaultTimeZone(std::string timeZone);
  static void setDefaultLocale(std::string locale);
  static std::string defaultTimeZone();
  static std::string defaultLocale();

  // An unknown zone name gives UTC.
  static Calendar gregorian(std::string timeZone = defaultTimeZone(),
                            std::string locale = defaultLocale());
  // The phone's current calendar: Gregorian in the default zone and locale.
  static Calendar current() { return gregorian(); }

  const std::string& timeZone() const { return timeZone_; }
  const std::string& locale() const { return locale_; }
  // 1 for Sunday, 2 for Monday.
  int firstWeekday() const;

  // Every field of the date in this calendar.
  DateComponents components(Date date) const;
  // The date of the given fields; missing ones read as the start of their range (era 1,
  // year 1, month 1, day 1, 00:00:00). Out-of-range values roll over (month 13 is January
  // of the next year). nullopt when the fields give no representable date.
  std::optional<Date> date(const DateComponents& components) const;
  // Calendar arithmetic with year, month, weekOfYear, day, hour, minute, second and
  // nanosecond (others are ignored), larger fields first: adding a month to 31 January gives the
  // last day of February; weeks are seven days.
  Date adding(const DateComponents& amounts, Date date) const;
  // Midnight at the start of the date's day.
  Date startOfDay(Date date) const;
  // How many midnights lie between the days of the two dates; negative when `to` is on an
  // earlier day.
  int daysBetween(Date from, Date to) const;

 private:
  struct Setup;
  Calendar(std::string timeZone, std::string locale, std::shared_ptr<const Setup> setup);

  std::string timeZone_;
  std::string locale_;
  std::shared_ptr<const Setup> setup_;
};

}  // namespace fnd
