#pragma once
#include "imagefilters/ArgbBuffer.h"

namespace imagefilters {

// Colour adjustments on the unpremultiplied colour of each pixel (0 to 1), alpha kept.

// (c − 0.5)·factor + 0.5, clamped: a factor of 1 leaves every colour as it is.
ArgbBuffer contrast(const ArgbBuffer& picture, double factor);

// Saturation mixes each colour with its luminance (0.2125 R + 0.7154 G + 0.0721 B): 0 is grey,
// 1 unchanged. Then brightness is added and contrast applied around 0.5, each clamped.
// Brightness 0, contrast 1 and saturation 1 change nothing.
ArgbBuffer colorControls(const ArgbBuffer& picture, double brightness, double contrastFactor,
                         double saturation);

}  // namespace imagefilters
