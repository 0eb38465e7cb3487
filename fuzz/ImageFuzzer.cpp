// Picture decoding from bytes, as a downloaded or picked picture arrives: any bytes decode
// or are refused, a decoded picture has pixels to read at its corners, and a small one
// survives being written as PNG and read back. Run with a malloc limit (scripts/fuzz sets
// one): a header that asks for more memory than a picture may take is a finding.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "gfx/Image.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  auto image = gfx::Image::decode(bytes);
  if (!image) return 0;
  const int width = image->pixelWidth();
  const int height = image->pixelHeight();
  if (width <= 0 || height <= 0 || !image->argbPixels()) std::abort();
  (void)image->pixelColor(0, 0);
  (void)image->pixelColor(width - 1, height - 1);
  (void)image->size();
  // Encoding is slow for big pictures and says nothing new about the decoders.
  if (static_cast<long long>(width) * height <= 64 * 64) {
    auto again = gfx::Image::decode(image->encodePNG());
    if (!again || again->pixelWidth() != width || again->pixelHeight() != height) std::abort();
  }
  return 0;
}
