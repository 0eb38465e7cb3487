#pragma once
#include <cmath>

#include "ui/Screen.h"

// n points of the 375-point design width scaled to the main screen's width and rounded up,
// the quotient taken in double precision and rounded in single, as the design tool did.
inline double studyScaled(double n) {
  return std::ceil(static_cast<float>(ui::Screen::main().bounds().width() / 375 * n));
}
