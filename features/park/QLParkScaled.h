#pragma once

// N points on a 375-point-wide screen, scaled to the main screen's width: N × W ÷ 375 in
// double precision, then rounded up in single precision, as the park's layout is specified.
double ql_parkScaled(double points);
