/*
 * Converts between Date instants and DateComponents with ICU's Gregorian calendar in one zone and
 * locale. gregorian() builds a read-only prototype once; each operation clones it and works on the
 * clone, so copies share no mutable field state. The default zone and locale names sit behind one
 * mutex. date, adding, startOfDay and daysBetween turn an ICU failure into nullopt, the input date
 * or zero.
 */
#include "fnd/Calendar.h"

#include <unicode/gregocal.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>

#include <algorithm>
#include <cmath>
#include <mutex>

namespace fnd {
namespace {

std::mutex& defaultsMutex() {
  static std::mutex mutex;
  return mutex;
}
std::string& defaultTimeZoneName() {
  static std::string name = "Asia/Shanghai";
  return name;
}
std::string& defaultLocaleName() {
  static std::string name = "zh_CN";
  return name;
}

// ICU instants are milliseconds since 1970 as doubles, so the conversions only scale by 1000.
UDate toUDate(Date date) { return date.secondsSince1970 * 1000.0; }
Date toDate(UDate udate) { return Date{udate / 1000.0}; }

}  // namespace

// A prototype calendar; each operation works on a clone, since ICU calendars keep mutable
// field state.
struct Calendar::Setup {
  std::unique_ptr<icu::Calendar> prototype;

  std::unique_ptr<icu::Calendar> make() const {
    return std::unique_ptr<icu::Calendar>(prototype->clone());
  }
};

void Calendar::setDefaultTimeZone(std::string timeZone) {
  std::lock_guard lock(defaultsMutex());
  defaultTimeZoneName() = std::move(timeZone);
}

void Calendar::setDefaultLocale(std::string locale) {
  std::lock_guard lock(defaultsMutex());
  defaultLocaleName() = std::move(locale);
}

std::string Calendar::defaultTimeZone() {
  std::lock_guard lock(defaultsMutex());
  return defaultTimeZoneName();
}

std::string Calendar::defaultLocale() {
  std::lock_guard lock(defaultsMutex());
  return defaultLocaleName();
}

Calendar Calendar::gregorian(std::string timeZone, std::string locale) {
  icu::TimeZone* zone = icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(timeZone));
  // ICU returns its unknown zone for an unrecognised name rather than null; that case is replaced
  // by a GMT clone.
  if (*zone == icu::TimeZone::getUnknown()) {
    delete zone;
    zone = icu::TimeZone::getGMT()->clone();
  }
  UErrorCode status = U_ZERO_ERROR;
  auto setup = std::make_shared<Setup>();
  // The calendar takes ownership of zone, so it is not deleted here.
  setup->prototype = std::make_unique<icu::GregorianCalendar>(
      zone, icu::Locale::createFromName(locale.c_str()), status);
  // On failure the requested names are still stored below, so timeZone() and locale() report them
  // while the arithmetic runs in GMT with the root locale.
  if (U_FAILURE(status)) {
    status = U_ZERO_ERROR;
    setup->prototype = std::make_unique<icu::GregorianCalendar>(icu::TimeZone::getGMT()->clone(),
                                                                icu::Locale::getRoot(), status);
  }
  return Calendar(std::move(timeZone), std::move(locale), std::move(setup));
}

Calendar::Calendar(std::string timeZone, std::string locale, std::shared_ptr<const Setup> setup)
    : timeZone_(std::move(timeZone)), locale_(std::move(locale)), setup_(std::move(setup)) {}

int Calendar::firstWeekday() const { return int(setup_->prototype->getFirstDayOfWeek()); }

DateComponents Calendar::components(Date date) const {
  auto cal = setup_->make();
  UErrorCode status = U_ZERO_ERROR;
  cal->setTime(toUDate(date), status);
  auto get = [&](UCalendarDateFields field) { return cal->get(field, status); };
  DateComponents c;
  c.era = get(UCAL_ERA);
  c.year = get(UCAL_YEAR);
  // ICU months count from 0; they are shifted to count from 1.
  c.month = get(UCAL_MONTH) + 1;
  c.day = get(UCAL_DATE);
  c.hour = get(UCAL_HOUR_OF_DAY);
  c.minute = get(UCAL_MINUTE);
  c.second = get(UCAL_SECOND);
  // Zone offsets are whole seconds, so the fraction of the instant is the fraction of the
  // local second.
  const double fraction = date.secondsSince1970 - std::floor(date.secondsSince1970);
  // The clamp catches a fraction so close to 1 that rounding gives 1,000,000,000 nanoseconds.
  c.nanosecond = std::min(int(std::llround(fraction * 1e9)), 999'999'999);
  c.weekday = get(UCAL_DAY_OF_WEEK);
  c.weekdayOrdinal = get(UCAL_DAY_OF_WEEK_IN_MONTH);
  // Months 1 to 3 give quarter 1; month 12 gives 11 / 3 + 1 = 4.
  c.quarter = (*c.month - 1) / 3 + 1;
  c.weekOfMonth = get(UCAL_WEEK_OF_MONTH);
  c.weekOfYear = get(UCAL_WEEK_OF_YEAR);
  c.yearForWeekOfYear = get(UCAL_YEAR_WOY);
  c.isLeapMonth = false;  // the Gregorian calendar has none
  return c;
}

std::optional<Date> Calendar::date(const DateComponents& c) const {
  auto cal = setup_->make();
  // Clearing first keeps fields of the clone's current time out of the result; ICU's lenient
  // default lets out-of-range values roll over.
  cal->clear();
  cal->set(UCAL_ERA, c.era.value_or(1));
  cal->set(UCAL_YEAR, c.year.value_or(1));
  cal->set(UCAL_MONTH, c.month.value_or(1) - 1);
  cal->set(UCAL_DATE, c.day.value_or(1));
  cal->set(UCAL_HOUR_OF_DAY, c.hour.value_or(0));
  cal->set(UCAL_MINUTE, c.minute.value_or(0));
  cal->set(UCAL_SECOND, c.second.value_or(0));
  const long long nanoseconds = c.nanosecond.value_or(0);
  // Floor division, so the remainder stays in 0 to 999,999: 1,500,000 ns gives 1 ms plus 500,000
  // ns, and -1 ns gives -1 ms plus 999,999 ns.
  const long long milliseconds =
      nanoseconds >= 0 ? nanoseconds / 1'000'000 : -((-nanoseconds + 999'999) / 1'000'000);
  cal->set(UCAL_MILLISECOND, int(milliseconds));
  UErrorCode status = U_ZERO_ERROR;
  const UDate udate = cal->getTime(status);
  if (U_FAILURE(status)) return std::nullopt;
  return Date{udate / 1000.0 + double(nanoseconds - milliseconds * 1'000'000) / 1e9};
}

Date Calendar::adding(const DateComponents& amounts, Date date) const {
  auto cal = setup_->make();
  UErrorCode status = U_ZERO_ERROR;
  // The sub-millisecond part is set aside and added back after the field arithmetic.
  const double wholeMs = std::floor(toUDate(date));
  const double subMs = toUDate(date) - wholeMs;
  cal->setTime(wholeMs, status);
  auto add = [&](UCalendarDateFields field, const std::optional<int>& amount) {
    if (amount && *amount != 0) cal->add(field, *amount, status);
  };
  // Larger fields first: 31 January plus one month and one day goes to 28 February, then 1 March.
  add(UCAL_YEAR, amounts.year);
  add(UCAL_MONTH, amounts.month);
  add(UCAL_WEEK_OF_YEAR, amounts.weekOfYear);
  add(UCAL_DATE, amounts.day);
  add(UCAL_HOUR_OF_DAY, amounts.hour);
  add(UCAL_MINUTE, amounts.minute);
  add(UCAL_SECOND, amounts.second);
  const double result = cal->getTime(status);
  if (U_FAILURE(status)) return date;
  const double nanoseconds = amounts.nanosecond.value_or(0);
  return Date{(result + subMs) / 1000.0 + nanoseconds / 1e9};
}

Date Calendar::startOfDay(Date date) const {
  auto cal = setup_->make();
  UErrorCode status = U_ZERO_ERROR;
  cal->setTime(toUDate(date), status);
  cal->set(UCAL_HOUR_OF_DAY, 0);
  cal->set(UCAL_MINUTE, 0);
  cal->set(UCAL_SECOND, 0);
  cal->set(UCAL_MILLISECOND, 0);
  const UDate start = cal->getTime(status);
  return U_FAILURE(status) ? date : toDate(start);
}

int Calendar::daysBetween(Date from, Date to) const {
  auto cal = setup_->make();
  UErrorCode status = U_ZERO_ERROR;
  // Both ends go to local midnight first, so only calendar days count: 23:59 to 00:01 the next day
  // is 1, and 00:01 to 23:01 the same day is 0.
  cal->setTime(toUDate(startOfDay(from)), status);
  const int days = cal->fieldDifference(toUDate(startOfDay(to)), UCAL_DATE, status);
  // A failure reads as 0, the same as two dates on one day.
  return U_FAILURE(status) ? 0 : days;
}

}  // namespace fnd
