#pragma once
#include <string>

#include "gfx/Color.h"

// The colour of a hexadecimal text such as "#27B8F4": every "#" is dropped and the rest is
// read as one number up to the first non-hex character (nothing readable is 0), of which
// only the low 24 bits count, so "FF27B8F4" is the same blue. Opaque.
gfx::Color colorFromHexString(const std::string& text);
// Components 0 to 255, alpha 0 to 1.
gfx::Color colorWithR(double red, double green, double blue, double alpha);
