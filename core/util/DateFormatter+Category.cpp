/*
 * Builds formatters by value: one with an empty pattern, one with a given pattern, and a default
 * that passes "yyyy-MM-dd HH:mm:ss" through dateFormatterWithFormat.
 */
#include "core/util/DateFormatter+Category.h"

fnd::DateFormatter dateFormatter() { return fnd::DateFormatter(""); }

fnd::DateFormatter dateFormatterWithFormat(const std::string& format) {
  return fnd::DateFormatter(format);
}

fnd::DateFormatter defaultDateFormatter() { return dateFormatterWithFormat("yyyy-MM-dd HH:mm:ss"); }
