/*
 * Pins down Calendar's results in fixed zones. The cases cover fields across a day boundary,
 * building dates with rollover and sub-second parts, month-end, leap-day and daylight-saving
 * arithmetic, zone-dependent midnights and day counts, and the UTC fallback. A last case checks
 * that Date::now follows an installed manual clock.
 */
#include "fnd/Calendar.h"

#include <gtest/gtest.h>

#include "fnd/Clock.h"

namespace fnd {
namespace {

// 2026-01-01 00:00:00 UTC, a Thursday: 08:00 in Shanghai.
constexpr double kNewYearUtc = 1767225600;
constexpr double kHour = 3600;
constexpr double kDay = 86400;

// Fills only the six date and time fields; the rest stay empty and read as unset.
DateComponents ymdhms(int y, int mo, int d, int h, int mi, int s) {
  DateComponents c;
  c.year = y, c.month = mo, c.day = d, c.hour = h, c.minute = mi, c.second = s;
  return c;
}

// Leaves the process defaults at UTC and en_US, so the tests below name their zone explicitly.
TEST(CalendarTest, DefaultsAreShanghaiAndChineseAndCanBeReplaced) {
  EXPECT_EQ(Calendar::gregorian().timeZone(), "Asia/Shanghai");
  EXPECT_EQ(Calendar::gregorian().locale(), "zh_CN");
  Calendar::setDefaultTimeZone("UTC");
  Calendar::setDefaultLocale("en_US");
  EXPECT_EQ(Calendar::current().timeZone(), "UTC");
  EXPECT_EQ(Calendar::current().locale(), "en_US");
  EXPECT_EQ(*Calendar::current().components(Date{kNewYearUtc}).hour, 0);
}

TEST(CalendarTest, ComponentsAcrossADayBoundaryDependOnTheZone) {
  const Date evening{kNewYearUtc - 4 * kHour};  // 2025-12-31 20:00:30.25 UTC
  const Date date = evening.addingSeconds(30.25);
  // Shanghai is UTC+8, so this instant falls at 04:00:30.25 on the next local day.
  const DateComponents shanghai = Calendar::gregorian("Asia/Shanghai").components(date);
  const DateComponents utc = Calendar::gregorian("UTC").components(date);

  DateComponents expected = ymdhms(2026, 1, 1, 4, 0, 30);
  expected.era = 1;
  expected.nanosecond = 250'000'000;
  expected.weekday = 5;  // Thursday
  expected.weekdayOrdinal = 1;
  expected.quarter = 1;
  expected.weekOfMonth = 1;
  expected.weekOfYear = 1;
  expected.yearForWeekOfYear = 2026;
  expected.isLeapMonth = false;
  EXPECT_EQ(shanghai, expected);

  EXPECT_EQ(utc.year, 2025);
  EXPECT_EQ(utc.month, 12);
  EXPECT_EQ(utc.day, 31);
  EXPECT_EQ(utc.hour, 20);
  EXPECT_EQ(utc.weekday, 4);  // Wednesday
  EXPECT_EQ(utc.quarter, 4);
}

TEST(CalendarTest, BuildsDatesFromComponentsWithRollOver) {
  const Calendar shanghai = Calendar::gregorian("Asia/Shanghai");
  EXPECT_EQ(shanghai.date(ymdhms(2026, 1, 1, 8, 0, 0)), Date{kNewYearUtc});
  EXPECT_EQ(Calendar::gregorian("UTC").date(ymdhms(2026, 1, 1, 0, 0, 0)), Date{kNewYearUtc});
  // Month 13 and day 0 roll into neighbouring units.
  EXPECT_EQ(shanghai.date(ymdhms(2025, 13, 1, 8, 0, 0)), Date{kNewYearUtc});
  EXPECT_EQ(shanghai.date(ymdhms(2026, 1, 0, 8, 0, 0)), Date{kNewYearUtc - kDay});
  // Missing fields start their range.
  DateComponents yearOnly;
  yearOnly.year = 2026;
  // With only the year given, the result is local midnight at the start of January, eight hours
  // before the UTC instant.
  EXPECT_EQ(shanghai.date(yearOnly), Date{kNewYearUtc - 8 * kHour});
  DateComponents withNanoseconds = ymdhms(2026, 1, 1, 8, 0, 0);
  withNanoseconds.nanosecond = 500'000'000;
  EXPECT_EQ(shanghai.date(withNanoseconds), Date{kNewYearUtc + 0.5});
  // Converting to fields and back must keep the half second, which is carried in the nanosecond
  // field.
  const auto roundTrip = shanghai.date(shanghai.components(Date{kNewYearUtc + 12345.5}));
  EXPECT_EQ(roundTrip, Date{kNewYearUtc + 12345.5});
}

TEST(CalendarTest, AddingRespectsMonthLengthsLeapDaysAndDaylightSaving) {
  const Calendar shanghai = Calendar::gregorian("Asia/Shanghai");
  auto at = [&](int y, int mo, int d, int h = 12) {
    return *shanghai.date(ymdhms(y, mo, d, h, 0, 0));
  };
  DateComponents oneMonth;
  oneMonth.month = 1;
  // The day is clamped to the end of the shorter month: 28 days in a common February, 29 in a leap
  // year.
  EXPECT_EQ(shanghai.adding(oneMonth, at(2026, 1, 31)), at(2026, 2, 28));
  EXPECT_EQ(shanghai.adding(oneMonth, at(2024, 1, 31)), at(2024, 2, 29));
  DateComponents oneYear;
  oneYear.year = 1;
  EXPECT_EQ(shanghai.adding(oneYear, at(2024, 2, 29)), at(2025, 2, 28));
  DateComponents twoWeeksBack;
  twoWeeksBack.weekOfYear = -2;
  // Minus two weeks is 14 days back, from 10 January to 27 December.
  EXPECT_EQ(shanghai.adding(twoWeeksBack, at(2026, 1, 10)), at(2025, 12, 27));
  DateComponents mixed;
  mixed.day = 1;
  mixed.hour = 2;
  mixed.second = -1;
  // 31 January plus a day is 1 February at 12:00; two hours on and one second back gives 13:59:59.
  EXPECT_EQ(shanghai.adding(mixed, at(2026, 1, 31)), at(2026, 2, 1, 14).addingSeconds(-1));

  // A calendar day across the spring change in New York is 23 hours long.
  const Calendar newYork = Calendar::gregorian("America/New_York");
  const Date before = *newYork.date(ymdhms(2026, 3, 7, 12, 0, 0));
  DateComponents oneDay;
  oneDay.day = 1;
  const Date after = newYork.adding(oneDay, before);
  // The clocks move forward overnight, so the same local noon one day later is only 23 elapsed
  // hours on.
  EXPECT_EQ(after.secondsSince(before), 23 * kHour);
  EXPECT_EQ(newYork.components(after).hour, 12);
}

TEST(CalendarTest, StartOfDayAndDaysBetweenFollowTheZone) {
  const Calendar shanghai = Calendar::gregorian("Asia/Shanghai");
  const Calendar utc = Calendar::gregorian("UTC");
  const Date lateUtc{kNewYearUtc - 2 * kHour};  // 22:00 UTC, 06:00 next day in Shanghai
  EXPECT_EQ(shanghai.startOfDay(lateUtc), Date{kNewYearUtc - 8 * kHour});
  EXPECT_EQ(utc.startOfDay(lateUtc), Date{kNewYearUtc - kDay});

  const Date justBeforeMidnight = *shanghai.date(ymdhms(2025, 12, 31, 23, 59, 0));
  const Date justAfter = justBeforeMidnight.addingSeconds(120);
  EXPECT_EQ(shanghai.daysBetween(justBeforeMidnight, justAfter), 1);
  EXPECT_EQ(shanghai.daysBetween(justAfter, justBeforeMidnight), -1);
  // In UTC the two instants are 15:59 and 16:01 on the same day, so no midnight lies between them.
  EXPECT_EQ(utc.daysBetween(justBeforeMidnight, justAfter), 0);
  EXPECT_EQ(shanghai.daysBetween(justAfter, justAfter.addingSeconds(23 * kHour)), 0);
  EXPECT_EQ(shanghai.daysBetween(justAfter, justAfter.addingSeconds(366 * kDay)), 366);
}

TEST(CalendarTest, UnknownZoneFallsBackToUtc) {
  // The unknown name falls back to UTC, where the new-year instant is hour 0.
  EXPECT_EQ(Calendar::gregorian("Mars/Olympus").components(Date{kNewYearUtc}).hour, 0);
}

TEST(DateTest, NowIsTheClocksWallTime) {
  // Installs a fresh manual clock as the process clock, and it stays installed after the test.
  auto& clock = useManualClock(kNewYearUtc);
  EXPECT_EQ(Date::now(), Date{kNewYearUtc});
  clock.setWallTime(kNewYearUtc + 90.5);
  EXPECT_EQ(Date::now().secondsSince(Date{kNewYearUtc}), 90.5);
  EXPECT_LT(Date{1}, Date{2});
}

}  // namespace
}  // namespace fnd
