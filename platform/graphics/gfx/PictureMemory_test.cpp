/*
 * Measures PictureMemory::bytes() against a starting base, because images from elsewhere may
 * already be counted, and checks how images, their variants and deferred pixels move the count.
 */
#include "gfx/PictureMemory.h"

#include <gtest/gtest.h>

#include "gfx/Image.h"

namespace gfx {
namespace {

TEST(PictureMemoryTest, CountsThePixelsOfLiveImagesOnceFromWhenTheyAreMade) {
  const std::size_t base = PictureMemory::bytes();
  auto picture = Image::filled(10, 10, 1, Color::black());
  // 10 by 10 pixels at four bytes each: 400.
  EXPECT_EQ(PictureMemory::bytes() - base, 400u);
  // A variant shares the pixels.
  auto turned = picture->withOrientation(ImageOrientation::Left);
  EXPECT_EQ(PictureMemory::bytes() - base, 400u);
  picture.reset();
  EXPECT_EQ(PictureMemory::bytes() - base, 400u);
  turned.reset();
  EXPECT_EQ(PictureMemory::bytes(), base);

  auto later = Image::made(5, 5, 1, [] { return PixelBuffer::fromVector(std::vector<std::uint32_t>(25)); });
  EXPECT_EQ(PictureMemory::bytes(), base);
  ASSERT_TRUE(later->argbPixels());
  EXPECT_EQ(PictureMemory::bytes() - base, 100u);
  later.reset();
  EXPECT_EQ(PictureMemory::bytes(), base);
}

TEST(PictureMemoryTest, TheWatchRunsEachTimeTheCountRisesPastTheMark) {
  int passed = 0;
  PictureMemory::setHighWaterMark(PictureMemory::bytes() + 1000, [&] { ++passed; });
  auto a = Image::filled(10, 10, 1, Color::black());   // 400: below
  // 600 bytes more lift the count from 400 to exactly 1000, and reaching the mark counts as
  // passing it.
  auto b = Image::filled(10, 15, 1, Color::black());   // 1,000: at the mark
  EXPECT_EQ(passed, 1);
  auto c = Image::filled(10, 10, 1, Color::black());   // still above
  EXPECT_EQ(passed, 1);
  b.reset();
  c.reset();
  b = Image::filled(10, 15, 1, Color::black());
  EXPECT_EQ(passed, 2);
  // Clears the watch so later additions cannot call a lambda that holds this test's local.
  PictureMemory::setHighWaterMark(0, nullptr);
}

}  // namespace
}  // namespace gfx
