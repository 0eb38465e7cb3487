#pragma once
#include "fnd/Json.h"

namespace fnd {

// The integer an outside value (a reply's number, a stored setting) stands for, the way the
// phone reads a value's integer: a number truncated toward zero and held at long long's
// bounds (1e19 reads as the largest value), true and false as 1 and 0, text by its leading
// integer, also held at the bounds ("12abc" reads 12), anything else 0. Never a cast whose
// result is undefined.
long long jsonInteger(const Json& value);

}  // namespace fnd
