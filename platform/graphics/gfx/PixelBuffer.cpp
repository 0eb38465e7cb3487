#include "gfx/PixelBuffer.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <new>
#include <utility>

namespace gfx {

namespace {

constexpr std::size_t kHugePageBytes = std::size_t(2) << 20;

std::size_t roundedUp(std::size_t bytes, std::size_t unit) { return (bytes + unit - 1) / unit * unit; }

// A mapping that starts on a huge page's boundary, for the kernel to back with huge pages,
// unmapped with the owner; null when no mapping is to be had. It ends on a huge page's
// boundary too where that wastes little; otherwise ordinary pages serve its tail.
std::shared_ptr<void> mapHugePages(std::size_t bytes) {
  std::size_t length = roundedUp(bytes, kHugePageBytes);
  if (length - bytes > bytes / 8) length = roundedUp(bytes, static_cast<std::size_t>(sysconf(_SC_PAGESIZE)));
  // One huge page more than needed leaves room to start on a huge page's boundary.
  void* raw = mmap(nullptr, length + kHugePageBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw == MAP_FAILED) return nullptr;
  auto start = reinterpret_cast<std::uintptr_t>(raw);
  auto aligned = roundedUp(start, kHugePageBytes);
  if (aligned > start) munmap(raw, aligned - start);
  if (std::size_t tail = start + kHugePageBytes - aligned) munmap(reinterpret_cast<void*>(aligned + length), tail);
  auto* words = reinterpret_cast<void*>(aligned);
#ifdef MADV_HUGEPAGE
  madvise(words, length, MADV_HUGEPAGE);  // a hint: without it, ordinary pages serve as well
#endif
  return std::shared_ptr<void>(words, [length](void* p) { munmap(p, length); });
}

}  // namespace

PixelBuffer PixelBuffer::allocate(std::size_t count) {
  if (count > SIZE_MAX / sizeof(std::uint32_t)) return {};
  PixelBuffer buffer;
  try {
    if (count * sizeof(std::uint32_t) >= kHugePageBytes) buffer.owner_ = mapHugePages(count * sizeof(std::uint32_t));
    if (buffer.owner_) {
      buffer.data_ = static_cast<std::uint32_t*>(buffer.owner_.get());
    } else {
      // Asked without an exception, so that a sanitizer's allocator, which ends the process
      // where a plain new would throw, answers a refused size as the program expects.
      auto* raw = new (std::nothrow) std::uint32_t[count];
      if (!raw) return {};
      std::shared_ptr<std::uint32_t[]> words(raw);
      buffer.data_ = words.get();
      buffer.owner_ = std::move(words);
    }
  } catch (const std::bad_alloc&) {
    return {};
  }
  buffer.size_ = count;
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
