#pragma once
#include <optional>
#include <string>

#include "fnd/Date.h"

// Calendar fields, tests, arithmetic and formatting of dates in the current calendar (the
// device's zone and locale, read at each call).

int year(fnd::Date date);
int month(fnd::Date date);
int day(fnd::Date date);
int hour(fnd::Date date);
int minute(fnd::Date date);
int second(fnd::Date date);
int nanosecond(fnd::Date date);
// 1 is Sunday.
int weekday(fnd::Date date);
int weekdayOrdinal(fnd::Date date);
int weekOfMonth(fnd::Date date);
int weekOfYear(fnd::Date date);
int yearForWeekOfYear(fnd::Date date);
int quarter(fnd::Date date);
bool isLeapMonth(fnd::Date date);

bool isLeapYear(fnd::Date date);
// Within a day of now and on today's day of the month.
bool isToday(fnd::Date date);
bool isYesterday(fnd::Date date);

// Calendar arithmetic: month lengths and leap days are respected (31 January + 1 month is
// the last day of February).
fnd::Date dateByAddingYears(fnd::Date date, int years);
fnd::Date dateByAddingMonths(fnd::Date date, int months);
fnd::Date dateByAddingWeeks(fnd::Date date, int weeks);
// Plain seconds on the time line, so a day across a daylight-saving change moves the clock
// time by the hour gained or lost.
fnd::Date dateByAddingDays(fnd::Date date, int days);
fnd::Date dateByAddingHours(fnd::Date date, int hours);
fnd::Date dateByAddingMinutes(fnd::Date date, int minutes);
fnd::Date dateByAddingSeconds(fnd::Date date, int seconds);

// Writing: the current zone and locale unless given.
std::string stringWithFormat(fnd::Date date, const std::string& format);
std::string stringWithFormat(fnd::Date date, const std::string& format,
                             const std::optional<std::string>& timeZone,
                             const std::optional<std::string>& locale);
// "yyyy-MM-dd'T'HH:mm:ssZ" in the POSIX locale and the device's zone.
std::string stringWithISOFormat(fnd::Date date);

// Reading: nullopt when the text does not match the format.
std::optional<fnd::Date> dateWithString(const std::string& text, const std::string& format);
std::optional<fnd::Date> dateWithString(const std::string& text, const std::string& format,
                                        const std::optional<std::string>& timeZone,
                                        const std::optional<std::string>& locale);
std::optional<fnd::Date> dateWithISOFormatString(const std::string& text);
