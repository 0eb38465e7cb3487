#include "gfx/PixelBuffer.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>

namespace gfx {
namespace {

// Buffers on each side of where the mapping for huge pages takes over, and one whose mapping
// ends in ordinary pages: every word, the last above all, is there to be written and read.
TEST(PixelBufferTest, EveryWordOfAFreshBufferIsItsOwn) {
  const std::size_t counts[] = {
      1,
      524287,       // a word short of a huge page: an ordinary allocation
      524288,       // one huge page exactly
      524289,       // a word more: the tail in ordinary pages
      750 * 1334,   // a full screen at scale 2: rounded up to two huge pages
  };
  for (std::size_t count : counts) {
    SCOPED_TRACE(count);
    auto buffer = PixelBuffer::allocate(count);
    ASSERT_EQ(buffer.size(), count);
    ASSERT_NE(buffer.data(), nullptr);
    for (std::size_t i = 0; i < count; ++i) buffer.data()[i] = static_cast<std::uint32_t>(i);
    EXPECT_EQ(buffer.data()[0], 0u);
    EXPECT_EQ(buffer.data()[count - 1], static_cast<std::uint32_t>(count - 1));
    // A copy shares the words and keeps them after the first goes.
    PixelBuffer copy = buffer;
    buffer = PixelBuffer();
    EXPECT_EQ(copy.data()[count - 1], static_cast<std::uint32_t>(count - 1));
  }
}

}  // namespace
}  // namespace gfx
