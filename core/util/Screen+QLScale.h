#pragma once

// A size drawn for the 375-point-wide screen, scaled to the main screen's width and rounded
// up to a whole point. The rounding happens in single precision, as the design's own tool
// did, so a few sizes land one point higher than exact arithmetic would put them.
double ql_scaled(double n);
