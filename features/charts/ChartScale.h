#pragma once

// n points of a 375-point-wide screen on the main screen: its width ÷ 375 × n, worked out in
// double precision, then rounded up in single precision to a whole point.
double chartScaled(double n);
