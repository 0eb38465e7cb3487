#pragma once
#include <cstdint>
#include <memory>
#include <vector>

namespace gfx {
class Image;
}

namespace imagefilters {

// An editable bitmap of premultiplied 0xAARRGGBB words (Cairo's ARGB32: little-endian bytes
// B, G, R, A), row after row without padding, at scale 1. The filters read and write these
// instead of images, which are immutable.
struct ArgbBuffer {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> words;

  ArgbBuffer() = default;
  ArgbBuffer(int width, int height);  // transparent black

  // The stored bitmap of the image (its orientation not applied).
  static ArgbBuffer fromImage(const gfx::Image& image);
  // An image of scale 1, orientation up; nullptr for an empty buffer.
  std::shared_ptr<gfx::Image> toImage() const;

  std::uint32_t at(int x, int y) const { return words[static_cast<std::size_t>(y) * width + x]; }
  std::uint32_t& at(int x, int y) { return words[static_cast<std::size_t>(y) * width + x]; }
};

}  // namespace imagefilters
