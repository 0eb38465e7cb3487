/*
 * Scales a size laid out for width 375 to the main screen, rounding up.
 */
#include "features/park/QLParkScaled.h"

#include <cmath>

#include "ui/Screen.h"

double ql_parkScaled(double points) {
  double scaled = points * ui::Screen::main().bounds().size.width / 375.0;
  return std::ceil(static_cast<float>(scaled));
}
