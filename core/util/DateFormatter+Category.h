#pragma once
#include <string>

#include "fnd/DateFormatter.h"

// Formatters in the device's zone and locale, each one new so callers may keep it.
fnd::DateFormatter dateFormatter();
fnd::DateFormatter dateFormatterWithFormat(const std::string& format);
// "yyyy-MM-dd HH:mm:ss".
fnd::DateFormatter defaultDateFormatter();
