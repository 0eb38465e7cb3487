#pragma once
// Internal to ql_graphics: the codecs behind gfx::Image.
#include <cstddef>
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

// What a decode may take, and what its caller needs of the picture.
struct DecodeOptions {
  // A picture of more pixels than this by its header is refused before anything is
  // allocated for it.
  std::uint64_t maxPixels = 0;
  // The upright size in pixels the picture is drawn at, at most; zero: the whole picture.
  // A JPEG is then decoded reduced by its DCT, to a half, a quarter or an eighth, while
  // both sides stay at least this; other formats come whole.
  Size neededPixels;
};

// Each is nullopt for bytes of another format, a damaged file, a picture above the limit,
// or pixels that memory cannot hold.
std::optional<Decoded> decodePNG(std::string_view bytes, const DecodeOptions& options);
// The size a PNG's header gives, without decoding its pixels; nullopt when it is no PNG.
std::optional<std::pair<int, int>> pngSize(std::string_view bytes);
std::optional<Decoded> decodeJPEG(std::string_view bytes, const DecodeOptions& options);
std::optional<Decoded> decodeWebP(std::string_view bytes, const DecodeOptions& options);

// Premultiplied words → PNG bytes (straight RGBA, sRGB); "" when the size is empty or
// memory ran out. Big pictures are compressed in bands of rows on several threads, all
// joined before it returns; small ones on the calling thread alone.
std::string encodePNG(const std::uint32_t* argb, int width, int height);
// The same in `bands` bands of rows (at least one, at most one a row), the calling thread
// compressing the first: one zlib stream whatever the count, so the decoded pixels are the same.
std::string encodePNGInBands(const std::uint32_t* argb, int width, int height, int bands);
// How many bands encodePNG cuts a picture of `pictureBytes` PNG row bytes into with
// `cores` cores (0 when unknown).
int pngBandCount(std::size_t pictureBytes, unsigned cores);
std::string encodeJPEG(const std::uint32_t* argb, int width, int height, double quality);

// Straight 0xAARRGGBB words → premultiplied, in place.
void premultiply(std::uint32_t* words, std::size_t count);

}  // namespace gfx::codecs
