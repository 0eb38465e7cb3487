#pragma once
// Internal to ql_graphics: the codecs behind gfx::Image.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gfx/Image.h"

namespace gfx::codecs {

struct Decoded {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> argb;  // premultiplied 0xAARRGGBB
  ImageOrientation orientation = ImageOrientation::Up;
};

std::optional<Decoded> decodePNG(std::string_view bytes);
std::optional<Decoded> decodeJPEG(std::string_view bytes);
std::optional<Decoded> decodeWebP(std::string_view bytes);

std::string encodePNG(const std::uint32_t* argb, int width, int height);
std::string encodeJPEG(const std::uint32_t* argb, int width, int height, double quality);

// Straight RGBA bytes → premultiplied words.
std::vector<std::uint32_t> premultiply(const unsigned char* rgba, int width, int height);

}  // namespace gfx::codecs
