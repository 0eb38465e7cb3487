#include "imagefilters/ColorFilters.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace imagefilters {
namespace {

// Applies `adjust` to the unpremultiplied r, g, b of every pixel that is not fully transparent.
template <class Adjust>
ArgbBuffer mapColors(const ArgbBuffer& picture, Adjust adjust) {
  ArgbBuffer result = picture;
  for (std::uint32_t& word : result.words) {
    const std::uint32_t a = word >> 24;
    if (a == 0) continue;
    double rgb[3];
    for (int i = 0; i < 3; ++i) rgb[i] = ((word >> (16 - 8 * i)) & 0xFF) / static_cast<double>(a);
    adjust(rgb);
    std::uint32_t out = a << 24;
    for (int i = 0; i < 3; ++i) {
      const double premultiplied = std::clamp(rgb[i], 0.0, 1.0) * a;
      out |= static_cast<std::uint32_t>(std::lround(premultiplied)) << (16 - 8 * i);
    }
    word = out;
  }
  return result;
}

}  // namespace

ArgbBuffer contrast(const ArgbBuffer& picture, double factor) {
  if (factor == 1) return picture;
  return mapColors(picture, [factor](double* rgb) {
    for (int i = 0; i < 3; ++i) rgb[i] = (rgb[i] - 0.5) * factor + 0.5;
  });
}

ArgbBuffer colorControls(const ArgbBuffer& picture, double brightness, double contrastFactor,
                         double saturation) {
  return mapColors(picture, [=](double* rgb) {
    const double luminance = 0.2125 * rgb[0] + 0.7154 * rgb[1] + 0.0721 * rgb[2];
    for (int i = 0; i < 3; ++i) {
      double c = luminance + (rgb[i] - luminance) * saturation;
      c = std::clamp(c + brightness, 0.0, 1.0);
      rgb[i] = (c - 0.5) * contrastFactor + 0.5;
    }
  });
}

}  // namespace imagefilters
