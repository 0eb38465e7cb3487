#pragma once
#include <string>

#include "fnd/Json.h"

// The number's decimal text, as the phone writes it ("3", "2.5"; true is "1").
std::string toString(const fnd::Json& number);
