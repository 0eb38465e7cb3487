/*
 * Builds a coloured copy of an image. Each output pixel reads the alpha of the nearest pixel in
 * the source bitmap as coverage and writes premultiplied ARGB into a newly allocated buffer sized
 * point size times scale, which then becomes the new image.
 */
#include "kit/Image+SimOverlay.h"

#include <cmath>
#include <cstdint>

#include "gfx/Image.h"
#include "gfx/PixelBuffer.h"

namespace {

// Maps a 0–1 component to 0–255 with rounding away from zero, so 0.5 gives 128.
std::uint32_t channel(double value) { return static_cast<std::uint32_t>(std::lround(value * 255)); }

}  // namespace

std::shared_ptr<gfx::Image> maskImageWithColor(const gfx::Image& image, gfx::Color color) {
  const gfx::Size size = image.size();
  const double scale = image.scale();
  // The output grid comes from size × scale, which may differ from the stored bitmap, so the mask
  // is stretched to fit.
  const int width = static_cast<int>(std::lround(size.width * scale));
  const int height = static_cast<int>(std::lround(size.height * scale));
  const int maskWidth = image.pixelWidth();
  const int maskHeight = image.pixelHeight();
  if (width <= 0 || height <= 0 || maskWidth <= 0 || maskHeight <= 0) return gfx::Image::empty();

  const std::uint32_t* mask = image.argbPixels();
  gfx::PixelBuffer pixels = gfx::PixelBuffer::allocate(static_cast<std::size_t>(width) * height);
  // A failed allocation gives nullptr, unlike the empty image returned for zero sizes.
  if (!pixels.data()) return nullptr;
  std::uint32_t* out = pixels.data();
  for (int y = 0; y < height; ++y) {
    // Nearest row by scaling: a 2-row mask under a 4-row output maps y 0,1,2,3 to rows 0,0,1,1.
    // The long long product keeps large sizes from overflowing int.
    const int my = static_cast<int>(static_cast<long long>(y) * maskHeight / height);
    for (int x = 0; x < width; ++x) {
      const int mx = static_cast<int>(static_cast<long long>(x) * maskWidth / width);
      const double coverage = ((mask[static_cast<std::size_t>(my) * maskWidth + mx] >> 24) & 0xFF) / 255.0;
      // Premultiplied: each colour channel is multiplied by this final alpha.
      const double alpha = color.a * coverage;
      *out++ = channel(alpha) << 24 | channel(color.r * alpha) << 16 | channel(color.g * alpha) << 8 |
               channel(color.b * alpha);
    }
  }
  return gfx::Image::fromPixels(width, height, scale, std::move(pixels));
}
