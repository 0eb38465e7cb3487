#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace gfx {

// The words of a bitmap, 0xAARRGGBB premultiplied, row after row without padding, owned
// by whatever made them: a fresh allocation, a vector, or a drawing surface handed over.
// A fresh allocation is left uninitialised because every maker writes each word at once;
// zero-filling a full screen first costs as much again in first touches of new pages.
// Those first touches are most of what a fresh full screen costs (a trap per page, dearer
// still in a virtual machine), so allocations of a huge page or more are mapped where the
// kernel may back them with huge pages: a few traps for a whole screen.
class PixelBuffer {
 public:
  PixelBuffer() = default;
  // `count` words, not initialised; an empty buffer when memory runs out, which the maker
  // reports as its own failure. Nothing is thrown: the counts come from files of others.
  static PixelBuffer allocate(std::size_t count);
  static PixelBuffer fromVector(std::vector<std::uint32_t> words);
  // Words that `owner` keeps alive (a surface whose data they are).
  static PixelBuffer adopt(std::uint32_t* words, std::size_t count, std::shared_ptr<void> owner);

  std::uint32_t* data() { return data_; }
  const std::uint32_t* data() const { return data_; }
  std::size_t size() const { return size_; }
  const std::uint32_t* begin() const { return data_; }
  const std::uint32_t* end() const { return data_ + size_; }

 private:
  std::shared_ptr<void> owner_;
  std::uint32_t* data_ = nullptr;
  std::size_t size_ = 0;
};

}  // namespace gfx
