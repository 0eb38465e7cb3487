#include "imagefilters/AffineResampler.h"

#include <cmath>

namespace imagefilters {
namespace {

double snapped(double v) {
  const double nearest = std::round(v);
  return std::abs(v - nearest) < 1e-6 ? nearest : v;
}

}  // namespace

ArgbBuffer transformPicture(const ArgbBuffer& picture, const gfx::AffineTransform& transform) {
  if (picture.words.empty()) return ArgbBuffer();
  const gfx::Rect box = transform.apply(gfx::Rect(0, 0, picture.width, picture.height));
  const double left = std::floor(snapped(box.minX()));
  const double top = std::floor(snapped(box.minY()));
  const int width = static_cast<int>(std::ceil(snapped(box.maxX())) - left);
  const int height = static_cast<int>(std::ceil(snapped(box.maxY())) - top);
  ArgbBuffer result(width, height);
  const gfx::AffineTransform back = transform.inverted();
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const gfx::Point source = back.apply(gfx::Point{left + x + 0.5, top + y + 0.5});
      result.at(x, y) = picture.sampleBilinear(source.x, source.y);
    }
  }
  return result;
}

}  // namespace imagefilters
