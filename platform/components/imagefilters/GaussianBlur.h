#pragma once
#include "imagefilters/ArgbBuffer.h"

namespace imagefilters {

// A Gaussian blur of the premultiplied channels whose standard deviation is `radius` pixels
// (the radius is taken as the deviation itself), cut off at three deviations. The picture is
// treated as extending its edge pixels without end, and the result keeps the picture's own
// size, so edges blur into copies of themselves rather than into transparency.
// A wide blur (a radius of 12 or more) is computed on the picture reduced by a whole factor
// and resampled back, within one step per channel of the blur at full size.
// A radius of 0 or less returns the picture unchanged.
ArgbBuffer gaussianBlur(const ArgbBuffer& picture, double radius);

}  // namespace imagefilters
