#pragma once
// Internal to ql_graphics: the codecs behind gfx::Image.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "gfx/Image.h"
#include "gfx/PixelBuffer.h"

namespace gfx::codecs {

struct Decoded {
  int width = 0;
  int height = 0;
  PixelBuffer argb;
  ImageOrientation orientation = ImageOrientation::Up;
};

std::optional<Decoded> decodePNG(std::string_view bytes);
// The size a PNG's header gives, without decoding its pixels; nullopt when it is no PNG.
std::optional<std::pair<int, int>> pngSize(std::string_view bytes);
std::optional<Decoded> decodeJPEG(std::string_view bytes);
std::optional<Decoded> decodeWebP(std::string_view bytes);

std::string encodePNG(const std::uint32_t* argb, int width, int height);
std::string encodeJPEG(const std::uint32_t* argb, int width, int height, double quality);

// Straight 0xAARRGGBB words → premultiplied, in place.
void premultiply(std::uint32_t* words, std::size_t count);

}  // namespace gfx::codecs
