/*
 * Checks DateFormatter against fixed instants. The tests format in Chinese and English with the
 * process defaults or explicit zones, parse whole texts and refuse partial or impossible ones, and
 * round-trip texts in the Shanghai zone. Each case's pattern or input is attached to its failure
 * message.
 */
#include "fnd/DateFormatter.h"

#include <gtest/gtest.h>

namespace fnd {
namespace {

// 2026-01-01 00:00:00 UTC, a Thursday: 08:00 in Shanghai.
constexpr double kNewYear2026Utc = 1767225600;

TEST(DateFormatterTest, FormatsInShanghaiAndChineseByDefault) {
  // The instant is 05:00:07.9 UTC, which is 8 hours later in Shanghai.
  const Date date{kNewYear2026Utc + 5 * 3600 + 7.9};  // 13:00:07.9 in Shanghai
  const std::pair<const char*, const char*> cases[] = {
      {"yyyy-MM-dd HH:mm:ss", "2026-01-01 13:00:07"},
      {"MM月dd日", "01月01日"},
      {"yyyy年MM月dd日", "2026年01月01日"},
      {"MMMM", "一月"},
      {"MMM", "1月"},
      {"EEEE", "星期四"},
      {"EEE", "周四"},
      {"a h:mm", "下午 1:00"},
      {"HH:mm:ss.SSS", "13:00:07.900"},
      {"yyyy-MM-dd'T'HH:mm:ssZ", "2026-01-01T13:00:07+0800"},
  };
  for (const auto& [pattern, expected] : cases) {
    // Expected texts assume the process defaults are the Shanghai zone and a Chinese locale.
    EXPECT_EQ(DateFormatter(pattern).format(date), expected) << pattern;
  }
}

TEST(DateFormatterTest, ZoneAndLocaleAreExplicitOrTheProcessDefaults) {
  const Date date{kNewYear2026Utc - 3600};  // 2025-12-31 23:00 UTC
  EXPECT_EQ(DateFormatter("yyyy-MM-dd HH:mm EEEE", "UTC", "en_US_POSIX").format(date),
            "2025-12-31 23:00 Wednesday");
  EXPECT_EQ(DateFormatter("yyyy-MM-dd'T'HH:mm:ssZ", "UTC", "en_US_POSIX").format(date),
            "2025-12-31T23:00:00+0000");
  // Default arguments are evaluated at each construction, so only formatters built after these
  // calls use UTC and English.
  Calendar::setDefaultTimeZone("UTC");
  Calendar::setDefaultLocale("en_US");
  EXPECT_EQ(DateFormatter("MMMM d, HH:mm").format(date), "December 31, 23:00");
}

TEST(DateFormatterTest, ParsesWholeTextsOfRealDates) {
  const DateFormatter formatter("yyyy-MM-dd HH:mm:ss");
  // 08:00 in Shanghai is 00:00 UTC.
  EXPECT_EQ(formatter.parse("2026-01-01 08:00:00"), Date{kNewYear2026Utc});
  // With no time fields, midnight Shanghai is 16:00 UTC on the previous day, 8 hours before
  // kNewYear2026Utc.
  EXPECT_EQ(DateFormatter("yyyy年MM月dd日 EEEE").parse("2026年01月01日 星期四"),
            Date{kNewYear2026Utc - 8 * 3600});
  // The text's +0200 offset takes precedence over the UTC zone, so 10:00+02 is 08:00 UTC, 8 hours
  // after kNewYear2026Utc.
  EXPECT_EQ(DateFormatter("yyyy-MM-dd'T'HH:mm:ssZ", "UTC", "en_US_POSIX")
                .parse("2026-01-01T10:00:00+0200"),
            Date{kNewYear2026Utc + 8 * 3600});
  // The missing date defaults to 1970-01-01, so 10:30 UTC is 37800 seconds.
  EXPECT_EQ(DateFormatter("HH:mm", "UTC").parse("10:30"), Date{10.5 * 3600});
  // These cover empty text, a missing time, trailing text, month 13, February 30 and a letter in a
  // digit field.
  for (const char* bad : {"", "2026-01-01", "2026-01-01 08:00:00x", "2026-13-01 08:00:00",
                          "2026-02-30 08:00:00", "a026-01-01 08:00:00"}) {
    EXPECT_EQ(formatter.parse(bad), std::nullopt) << bad;
  }
}

TEST(DateFormatterTest, RoundTripsThroughText) {
  const DateFormatter formatter("yyyy年M月d日 HH时mm分ss秒", "Asia/Shanghai", "zh_CN");
  // The values are whole seconds, since the pattern has no fractional field. They include the
  // epoch, a leap day and an instant before 1970.
  for (double seconds : {0.0, kNewYear2026Utc, 951782400.0 /* 2000-02-29 */, -86400.0 * 365}) {
    const Date date{seconds};
    EXPECT_EQ(formatter.parse(formatter.format(date)), date) << formatter.format(date);
  }
}

}  // namespace
}  // namespace fnd
