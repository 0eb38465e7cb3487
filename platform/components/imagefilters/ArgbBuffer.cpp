/*
 * Makes buffers and moves pixels between them and images; negative sizes become 0, so width ×
 * height is never negative.
 */
#include "imagefilters/ArgbBuffer.h"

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
  // The count is computed in size_t, so width × height cannot overflow int; a zero count leaves
  // the words empty.
  if (count > 0) buffer.words.assign(image.argbPixels(), image.argbPixels() + count);
  return buffer;
}

std::shared_ptr<gfx::Image> ArgbBuffer::toImage() const {
  // No image is made for an empty buffer.
  if (width <= 0 || height <= 0) return nullptr;
  return gfx::Image::fromPixels(width, height, 1, words);
}

}  // namespace imagefilters
