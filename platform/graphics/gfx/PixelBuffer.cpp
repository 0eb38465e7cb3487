#include "gfx/PixelBuffer.h"

#include <utility>

namespace gfx {

PixelBuffer PixelBuffer::allocate(std::size_t count) {
  std::shared_ptr<std::uint32_t[]> words(new std::uint32_t[count]);
  PixelBuffer buffer;
  buffer.data_ = words.get();
  buffer.size_ = count;
  buffer.owner_ = std::move(words);
  return buffer;
}

PixelBuffer PixelBuffer::fromVector(std::vector<std::uint32_t> words) {
  auto owned = std::make_shared<std::vector<std::uint32_t>>(std::move(words));
  PixelBuffer buffer;
  buffer.data_ = owned->data();
  buffer.size_ = owned->size();
  buffer.owner_ = std::move(owned);
  return buffer;
}

PixelBuffer PixelBuffer::adopt(std::uint32_t* words, std::size_t count, std::shared_ptr<void> owner) {
  PixelBuffer buffer;
  buffer.data_ = words;
  buffer.size_ = count;
  buffer.owner_ = std::move(owner);
  return buffer;
}

}  // namespace gfx
