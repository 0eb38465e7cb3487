#pragma once
#include <cstddef>
#include <functional>

namespace gfx {

// The bytes of pixels that live images hold, the process's picture memory: what a phone's
// system watches to warn an app before it ends it. Pixels shared by several images (a
// re-oriented or resizable variant) count once; pixels not made yet count from when they are.
class PictureMemory {
 public:
  static std::size_t bytes();
  // `passed` runs, on whichever thread made the pixels, each time the count rises from
  // below `mark` to `mark` or more; a count that stays above it calls nothing more until
  // it has fallen below. A mark of zero calls nothing.
  static void setHighWaterMark(std::size_t mark, std::function<void()> passed);

  // For the bitmaps of images.
  static void add(std::size_t bytes);
  static void remove(std::size_t bytes);
};

}  // namespace gfx
