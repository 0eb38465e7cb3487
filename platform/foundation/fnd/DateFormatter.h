#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "fnd/Calendar.h"
#include "fnd/Date.h"

namespace fnd {

// Writes and reads dates with a Unicode date pattern ("yyyy-MM-dd HH:mm:ss", "MM月dd日",
// "EEEE") in the Gregorian calendar of a zone and locale, as the phone's formatters do.
// Safe to share between threads.
class DateFormatter {
 public:
  explicit DateFormatter(std::string pattern, std::string timeZone = Calendar::defaultTimeZone(),
                         std::string locale = Calendar::defaultLocale());

  const std::string& pattern() const { return pattern_; }
  std::string format(Date date) const;
  // Strict: the whole text must match the pattern and name a real date; fields the pattern
  // lacks default to 1970-01-01 00:00:00 in the formatter's zone.
  std::optional<Date> parse(std::string_view text) const;

 private:
  struct Engine;
  std::string pattern_;
  std::shared_ptr<Engine> engine_;
};

}  // namespace fnd
