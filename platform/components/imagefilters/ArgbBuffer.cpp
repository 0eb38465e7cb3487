#include "imagefilters/ArgbBuffer.h"

#include <cmath>

#include "gfx/Image.h"

namespace imagefilters {

ArgbBuffer::ArgbBuffer(int w, int h)
    : width(w > 0 ? w : 0), height(h > 0 ? h : 0),
      words(static_cast<std::size_t>(width) * height, 0u) {}

ArgbBuffer ArgbBuffer::fromImage(const gfx::Image& image) {
  ArgbBuffer buffer;
  buffer.width = image.pixelWidth();
  buffer.height = image.pixelHeight();
  const std::size_t count = static_cast<std::size_t>(buffer.width) * buffer.height;
  if (count > 0) buffer.words.assign(image.argbPixels(), image.argbPixels() + count);
  return buffer;
}

std::shared_ptr<gfx::Image> ArgbBuffer::toImage() const {
  if (width <= 0 || height <= 0) return nullptr;
  return gfx::Image::fromPixels(width, height, 1, words);
}

std::uint32_t ArgbBuffer::sampleBilinear(double x, double y) const {
  const double fx = x - 0.5;
  const double fy = y - 0.5;
  const double x0 = std::floor(fx);
  const double y0 = std::floor(fy);
  const double tx = fx - x0;
  const double ty = fy - y0;
  double sums[4] = {0, 0, 0, 0};
  for (int dy = 0; dy < 2; ++dy) {
    for (int dx = 0; dx < 2; ++dx) {
      const double weight = (dx ? tx : 1 - tx) * (dy ? ty : 1 - ty);
      const double px = x0 + dx;
      const double py = y0 + dy;
      if (weight == 0 || px < 0 || py < 0 || px >= width || py >= height) continue;
      const std::uint32_t p = at(static_cast<int>(px), static_cast<int>(py));
      for (int lane = 0; lane < 4; ++lane) sums[lane] += weight * ((p >> (lane * 8)) & 0xFF);
    }
  }
  std::uint32_t word = 0;
  for (int lane = 0; lane < 4; ++lane) {
    word |= static_cast<std::uint32_t>(std::lround(sums[lane])) << (lane * 8);
  }
  return word;
}

}  // namespace imagefilters
