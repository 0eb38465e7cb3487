/*
 * Turns a mask image into a coverage per pixel, darker meaning more kept, then scales another
 * image's pixels by it. The constructor works out coverage once, with the mask laid over white.
 * apply stretches the mask to the image by nearest pixel, scales all four channels, and keeps the
 * image's scale and orientation.
 */
#include "gfx/ImageMask.h"

#include <algorithm>
#include <cstdint>

#include "gfx/Image.h"

namespace gfx {

ImageMask::ImageMask(const Image& mask)
    : width_(mask.pixelWidth()), height_(mask.pixelHeight()),
      coverage_(static_cast<std::size_t>(width_) * height_) {
  const std::uint32_t* pixels = mask.argbPixels();
  for (std::size_t i = 0; i < coverage_.size(); ++i) {
    // Premultiplied over white: white + (colour − white) × alpha, per channel.
    const std::uint32_t p = pixels[i];
    const double a = (p >> 24) / 255.0;
    const double r = ((p >> 16) & 0xFF) / 255.0 + (1 - a);
    const double g = ((p >> 8) & 0xFF) / 255.0 + (1 - a);
    const double b = (p & 0xFF) / 255.0 + (1 - a);
    // The weights sum to 1, so opaque black gives coverage 1 and transparent or white gives 0; the
    // clamp catches channels above alpha.
    const double luminance = 0.299 * r + 0.587 * g + 0.114 * b;
    coverage_[i] = std::clamp(1 - luminance, 0.0, 1.0);
  }
}

double ImageMask::coverage(int x, int y) const {
  // Outside the mask nothing is kept; an empty mask thus clears every pixel.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  return coverage_[static_cast<std::size_t>(y) * width_ + x];
}

std::shared_ptr<Image> ImageMask::apply(const Image& image) const {
  const int w = image.pixelWidth();
  const int h = image.pixelHeight();
  const std::uint32_t* source = image.argbPixels();
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w) * h);
  for (int y = 0; y < h; ++y) {
    // Example: a 10-row mask on a 40-row image maps row 39 to 39 × 10 / 40 = 9; the 64-bit product
    // cannot overflow.
    const int my = static_cast<int>(static_cast<long long>(y) * height_ / h);
    for (int x = 0; x < w; ++x) {
      const int mx = static_cast<int>(static_cast<long long>(x) * width_ / w);
      const double keep = coverage(mx, my);
      const std::uint32_t p = source[static_cast<std::size_t>(y) * w + x];
      std::uint32_t out = 0;
      for (int shift = 0; shift < 32; shift += 8) {
        // Alpha is scaled with the colours, so the result stays premultiplied; 0xFF at keep 0.5
        // gives 128.
        const auto channel = static_cast<std::uint32_t>(((p >> shift) & 0xFF) * keep + 0.5);
        out |= channel << shift;
      }
      pixels[static_cast<std::size_t>(y) * w + x] = out;
    }
  }
  auto masked = Image::fromPixels(w, h, image.scale(), std::move(pixels));
  // fromPixels may fail; then no image is returned.
  return masked ? masked->withOrientation(image.orientation()) : nullptr;
}

}  // namespace gfx
