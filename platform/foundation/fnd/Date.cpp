/*
 * Reads the process clock's current wall time as a Date.
 */
#include "fnd/Date.h"

#include "fnd/Clock.h"

namespace fnd {

Date Date::now() { return Date{Clock::current().wallTime()}; }

}  // namespace fnd
