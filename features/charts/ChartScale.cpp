/*
 * Scales the chart's 375-point design sizes to the main screen.
 */
#include "features/charts/ChartScale.h"

#include <cmath>

#include "ui/Screen.h"

double chartScaled(double n) {
  return std::ceil(static_cast<float>(ui::Screen::main().bounds().width() / 375 * n));
}
