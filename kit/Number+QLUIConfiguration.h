#pragma once
#include <string>

#include "kit/QLUIConfiguration.h"

// The entry as a number, read as single precision: "12.5" is 12.5; no number is 0.
double ql_floatWithConfig(const QLUIConfig& config);

// The leading decimal number of the text (spaces, a sign, digits, a fraction, an exponent)
// in single precision, as the phone's string reads floats; 0 when there is none.
double ql_floatValue(const std::string& text);
