/*
 * Scales by width over 375: on a 414-point screen, 20 becomes 22.08, then 23.
 */
#include "core/util/Screen+QLScale.h"

#include <cmath>

#include "ui/Screen.h"

double ql_scaled(double n) {
  const double factor = ui::Screen::main().bounds().size.width / 375;
  return std::ceil(static_cast<float>(factor * n));
}
