/*
 * Formats and parses Dates through one ICU SimpleDateFormat, built by the constructor from the
 * pattern, locale and zone. If ICU rejects the pattern, the constructor uses an empty one. If the
 * zone is unknown, it uses GMT. It then turns leniency off. format and parse use that single ICU
 * object under the Engine's mutex. Copies of a formatter copy the shared_ptr, so they share one
 * Engine and wait on the same mutex.
 */
#include "fnd/DateFormatter.h"

#include <unicode/gregocal.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <mutex>

#include "fnd/Text.h"

namespace fnd {

// ICU formatters keep mutable state even when formatting, so calls are serialised.
struct DateFormatter::Engine {
  std::mutex mutex;
  std::unique_ptr<icu::SimpleDateFormat> format;
};

namespace {

icu::UnicodeString toUnicode(std::string_view text) {
  const std::u16string units = toUtf16(text);
  return icu::UnicodeString(units.data(), int32_t(units.size()));
}

}  // namespace

DateFormatter::DateFormatter(std::string pattern, std::string timeZone, std::string locale)
    : pattern_(std::move(pattern)), engine_(std::make_shared<Engine>()) {
  const icu::Locale icuLocale = icu::Locale::createFromName(locale.c_str());
  UErrorCode status = U_ZERO_ERROR;
  // ICU reports a bad pattern through status, not by throwing.
  engine_->format = std::make_unique<icu::SimpleDateFormat>(toUnicode(pattern_), icuLocale, status);
  if (U_FAILURE(status)) {
    // A pattern ICU cannot read writes nothing and parses nothing, like an empty format.
    status = U_ZERO_ERROR;
    engine_->format =
        std::make_unique<icu::SimpleDateFormat>(icu::UnicodeString(), icuLocale, status);
  }
  // The calendar carries the zone; an unknown zone gives UTC, as for Calendar.
  icu::TimeZone* zone = icu::TimeZone::createTimeZone(toUnicode(timeZone));
  // createTimeZone gives the unknown zone, not null, for a name it cannot resolve.
  if (*zone == icu::TimeZone::getUnknown()) {
    delete zone;
    zone = icu::TimeZone::getGMT()->clone();
  }
  status = U_ZERO_ERROR;
  auto gregorian = std::make_unique<icu::GregorianCalendar>(zone, icuLocale, status);
  // The calendar takes ownership of zone. If the calendar cannot be built, the format keeps the
  // calendar it was made with.
  if (U_SUCCESS(status)) engine_->format->adoptCalendar(gregorian.release());
  // Strict fields make parse refuse values such as month 13 or February 30.
  engine_->format->setLenient(false);
}

std::string DateFormatter::format(Date date) const {
  std::lock_guard lock(engine_->mutex);
  icu::UnicodeString text;
  // ICU counts milliseconds since 1970. For example, 7.9 s becomes 7900 ms, so "SSS" prints 900.
  engine_->format->format(date.secondsSince1970 * 1000.0, text);
  return toUtf8(std::u16string_view(text.getBuffer(), std::size_t(text.length())));
}

std::optional<Date> DateFormatter::parse(std::string_view text) const {
  // The text is converted before locking, which keeps the locked part short.
  const icu::UnicodeString input = toUnicode(text);
  std::lock_guard lock(engine_->mutex);
  icu::ParsePosition position(0);
  const UDate udate = engine_->format->parse(input, position);
  // A parse that stops early fails. For "2026-01-01 08:00:00x" the index stops at 19 of 20 units,
  // and an error index marks a field that did not match. Empty input is refused outright.
  if (position.getErrorIndex() >= 0 || position.getIndex() != input.length() || input.isEmpty()) {
    return std::nullopt;
  }
  // Converts milliseconds back to seconds.
  return Date{udate / 1000.0};
}

}  // namespace fnd
