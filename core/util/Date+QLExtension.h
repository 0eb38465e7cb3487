#pragma once
#include <string>

#include "fnd/Date.h"

// The short relative text of a list item's time, seen from the clock's now: "刚刚" within
// five minutes (and for future times), then "N分钟前", "N小时前", and past a day the date,
// "MM月dd日" in the current year or "yyyy年MM月dd日" before it.
std::string formattedTime(fnd::Date date);

// Whole hours from `other` to `date`, truncated toward zero (negative when `date` is earlier).
long hoursAfterDate(fnd::Date date, fnd::Date other);
