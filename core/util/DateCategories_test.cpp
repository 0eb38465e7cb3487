/*
 * Tests the date helpers against one fixed moment. Every test starts with Asia/Shanghai as the
 * default zone, zh_CN as the locale and a manual clock standing at kMarch15Noon, so "now" is the
 * same on each run. Texts go in and out through the fixture's at() and text(), which read the
 * default zone on each call, so a test that changes the zone changes what its texts mean. Cases
 * are kept in tables, and each failure prints the case that failed.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/util/Date+QLExtension.h"
#include "core/util/Date+QLFormat.h"
#include "core/util/DateFormatter+Category.h"
#include "fnd/Calendar.h"
#include "fnd/Clock.h"

namespace {

// 2016-03-15 12:00 in Beijing, a Tuesday.
constexpr double kMarch15Noon = 1458014400;

class DateCategoriesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fnd::Calendar::setDefaultTimeZone("Asia/Shanghai");
    fnd::Calendar::setDefaultLocale("zh_CN");
    // formattedTime, isToday and isYesterday take this manual clock as now; keeping the pointer
    // lets a test move it, as the January test does.
    clock_ = &fnd::useManualClock(kMarch15Noon);
  }
  // Parses in whatever zone is the default at the time and dereferences the result, so every text
  // passed must match the pattern.
  static fnd::Date at(const std::string& text) { return *dateWithString(text, "yyyy-MM-dd HH:mm:ss"); }
  static std::string text(fnd::Date date) { return stringWithFormat(date, "yyyy-MM-dd HH:mm:ss"); }
  fnd::ManualClock* clock_ = nullptr;
};

// Offsets are seconds from now. A minute ahead and up to 299 seconds back read as 刚刚. After that
// come whole minutes (3599 s is 59) and whole hours (86399 s is 23). From a day back the text is a
// month and day. 80 days back is 2015-12-26, which is in another year, so the year is written.
TEST_F(DateCategoriesTest, FormattedTimeBoundaries) {
  struct Case {
    double offset;
    const char* expected;
  } cases[] = {
      {60, "刚刚"},           {0, "刚刚"},         {-299, "刚刚"},
      {-300, "5分钟前"},      {-3599, "59分钟前"}, {-3600, "1小时前"},
      {-86399, "23小时前"},   {-86400, "03月14日"}, {-86400 * 60, "01月15日"}, {-86400 * 80, "2015年12月26日"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(formattedTime(fnd::Date{kMarch15Noon + c.offset}), c.expected) << c.offset;
  }
}

TEST_F(DateCategoriesTest, LastDecemberSeenInJanuaryHasItsYear) {
  // With the clock on 5 January, 20 December is only 16 days back yet gets its year, while 1
  // January keeps the short form, so the year is compared by calendar year and not by distance.
  clock_->setWallTime(at("2016-01-05 10:00:00").secondsSince1970);
  EXPECT_EQ(formattedTime(at("2015-12-20 10:00:00")), "2015年12月20日");
  EXPECT_EQ(formattedTime(at("2016-01-01 00:00:00")), "01月01日");
}

// The 06:00 case is 30 hours back yet still counts as yesterday. The April case shares the day of
// the month yet is not today. So neither helper is a plain distance check or a plain day-number
// check.
TEST_F(DateCategoriesTest, TodayAndYesterday) {
  struct Case {
    const char* date;
    bool today;
    bool yesterday;
  } cases[] = {
      {"2016-03-15 01:00:00", true, false},   // 11 hours ago
      {"2016-03-15 23:59:59", true, false},   // later today
      {"2016-03-14 13:00:00", false, true},   // 23 hours ago, the day before
      {"2016-03-14 06:00:00", false, true},   // 30 hours ago
      {"2016-03-13 13:00:00", false, false},  // 47 hours ago
      {"2016-03-16 11:00:00", false, false},  // 23 hours ahead
      {"2016-04-15 12:00:00", false, false},  // same day of another month
  };
  for (const auto& c : cases) {
    EXPECT_EQ(isToday(at(c.date)), c.today) << c.date;
    EXPECT_EQ(isYesterday(at(c.date)), c.yesterday) << c.date;
  }
}

TEST_F(DateCategoriesTest, CalendarFields) {
  auto date = at("2016-03-15 12:34:56");
  EXPECT_EQ(year(date), 2016);
  EXPECT_EQ(month(date), 3);
  EXPECT_EQ(day(date), 15);
  EXPECT_EQ(hour(date), 12);
  EXPECT_EQ(minute(date), 34);
  EXPECT_EQ(second(date), 56);
  // With 1 as Sunday, Tuesday is 3. 15 March 2016 is also the third Tuesday of its month (the 1st,
  // 8th and 15th), hence weekdayOrdinal is 3.
  EXPECT_EQ(weekday(date), 3);
  EXPECT_EQ(weekdayOrdinal(date), 3);
  EXPECT_EQ(quarter(date), 1);
  EXPECT_FALSE(isLeapMonth(date));
}

// 2000 is a leap year as a multiple of 400, and 2100 is not, being a multiple of 100 only; a June
// date answers for its whole year.
TEST_F(DateCategoriesTest, LeapYears) {
  struct Case {
    const char* date;
    bool leap;
  } cases[] = {{"2000-06-01 00:00:00", true},
               {"2100-06-01 00:00:00", false},
               {"2016-06-01 00:00:00", true},
               {"2015-06-01 00:00:00", false}};
  for (const auto& c : cases) EXPECT_EQ(isLeapYear(at(c.date)), c.leap) << c.date;
}

TEST_F(DateCategoriesTest, CalendarArithmeticKeepsMonthLengths) {
  // Adding a month to 31 January lands on February's last day: the 29th in 2016 and the 28th in
  // 2015. A year added to 29 February does the same.
  EXPECT_EQ(text(dateByAddingMonths(at("2016-01-31 12:00:00"), 1)), "2016-02-29 12:00:00");
  EXPECT_EQ(text(dateByAddingMonths(at("2015-01-31 12:00:00"), 1)), "2015-02-28 12:00:00");
  EXPECT_EQ(text(dateByAddingMonths(at("2016-03-31 12:00:00"), -1)), "2016-02-29 12:00:00");
  EXPECT_EQ(text(dateByAddingYears(at("2016-02-29 08:00:00"), 1)), "2017-02-28 08:00:00");
  EXPECT_EQ(text(dateByAddingWeeks(at("2016-03-15 08:00:00"), 2)), "2016-03-29 08:00:00");
  // Hour, minute and second steps carry over midnight into the next date.
  EXPECT_EQ(text(dateByAddingHours(at("2016-03-15 23:00:00"), 2)), "2016-03-16 01:00:00");
  EXPECT_EQ(text(dateByAddingMinutes(at("2016-03-15 23:59:00"), 1)), "2016-03-16 00:00:00");
  EXPECT_EQ(text(dateByAddingSeconds(at("2016-03-15 23:59:59"), 1)), "2016-03-16 00:00:00");
}

TEST_F(DateCategoriesTest, ADayAcrossADaylightSavingChangeMovesTheClockTime) {
  // The zone is changed after SetUp, so these texts are New York clock times. On 13 March 2016 an
  // hour was skipped, so 24 hours later reads 13:00. On 6 November an hour was repeated, giving
  // 11:00. A month step keeps 12:00.
  fnd::Calendar::setDefaultTimeZone("America/New_York");
  EXPECT_EQ(text(dateByAddingDays(at("2016-03-12 12:00:00"), 1)), "2016-03-13 13:00:00");
  EXPECT_EQ(text(dateByAddingDays(at("2016-11-05 12:00:00"), 1)), "2016-11-06 11:00:00");
  EXPECT_EQ(text(dateByAddingMonths(at("2016-03-12 12:00:00"), 1)), "2016-04-12 12:00:00");
}

TEST_F(DateCategoriesTest, IsoFormatting) {
  // kMarch15Noon is 04:00 UTC, so in the +0800 zone it prints as noon, and the same instant
  // written with +0000 parses to the same seconds.
  EXPECT_EQ(stringWithISOFormat(fnd::Date{kMarch15Noon}), "2016-03-15T12:00:00+0800");
  struct Case {
    const char* text;
    std::optional<double> seconds;
  } cases[] = {
      {"2016-03-15T12:00:00+0800", kMarch15Noon},
      {"2016-03-15T04:00:00+0000", kMarch15Noon},
      {"2016-03-15 12:00:00", std::nullopt},
      {"", std::nullopt},
  };
  // A text without the 'T' and the zone, or an empty text, gives nullopt. The ASSERT ends the test
  // before a missing value would be read.
  for (const auto& c : cases) {
    auto date = dateWithISOFormatString(c.text);
    ASSERT_EQ(date.has_value(), c.seconds.has_value()) << c.text;
    if (date) {
      EXPECT_EQ(date->secondsSince1970, *c.seconds) << c.text;
    }
  }
}

TEST_F(DateCategoriesTest, FormatsWithAGivenZoneAndLocale) {
  fnd::Date noon{kMarch15Noon};
  // A given zone or locale replaces only that part: UTC moves the hour to 04:00, en_US_POSIX gives
  // the English weekday, and with neither given the zh_CN weekday is written.
  EXPECT_EQ(stringWithFormat(noon, "HH:mm", std::string("UTC"), std::nullopt), "04:00");
  EXPECT_EQ(stringWithFormat(noon, "EEEE", std::nullopt, std::string("en_US_POSIX")), "Tuesday");
  EXPECT_EQ(stringWithFormat(noon, "EEEE"), "星期二");
  auto utc = dateWithString("2016-03-15 04:00", "yyyy-MM-dd HH:mm", std::string("UTC"), std::nullopt);
  ASSERT_TRUE(utc);
  EXPECT_EQ(utc->secondsSince1970, kMarch15Noon);
  // A text in another layout does not parse.
  EXPECT_FALSE(dateWithString("15/03/2016", "yyyy-MM-dd"));
  EXPECT_EQ(defaultDateFormatter().format(noon), "2016-03-15 12:00:00");
  EXPECT_EQ(dateFormatterWithFormat("MM月dd日").format(noon), "03月15日");
}

TEST_F(DateCategoriesTest, HoursAfterDateAreWholeHoursTowardZero) {
  fnd::Date base{kMarch15Noon};
  struct Case {
    double seconds;
    long hours;
  } cases[] = {{5400, 1}, {7199, 1}, {7200, 2}, {-5400, -1}, {59, 0}};
  // Differences are cut toward zero: 5400 s is 1 hour and -5400 s is -1, not -2.
  for (const auto& c : cases) EXPECT_EQ(hoursAfterDate(base.addingSeconds(c.seconds), base), c.hours) << c.seconds;
}

}  // namespace
