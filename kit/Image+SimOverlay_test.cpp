#include "kit/Image+SimOverlay.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "gfx/Image.h"

namespace {

std::vector<std::uint32_t> simOverlayWords(const gfx::Image& image) {
  const std::uint32_t* words = image.argbPixels();
  return {words, words + static_cast<std::size_t>(image.pixelWidth()) * image.pixelHeight()};
}

TEST(ImageSimOverlayTest, TheColourTakesTheShapeAndEdgesOfThePicture) {
  // 1 × 1 pt at scale 2: opaque black, grey at alpha 128, clear, opaque white.
  auto icon = gfx::Image::fromPixels(2, 2, 2, {0xFF000000, 0x80404040, 0x00000000, 0xFFFFFFFF});
  struct Case {
    const char* name;
    gfx::Color color;
    std::vector<std::uint32_t> words;  // premultiplied ARGB
  };
  const Case cases[] = {
      {"red", gfx::Color::rgb(255, 0, 0), {0xFFFF0000, 0x80800000, 0x00000000, 0xFFFF0000}},
      // Alpha 0.5: 127.5 rounds to 128; at the half-covered pixel 0.5 × 128/255 × 255 = 64.
      {"half-transparent blue", gfx::Color::rgb(0, 0, 255, 0.5), {0x80000080, 0x40000040, 0x00000000, 0x80000080}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto painted = maskImageWithColor(*icon, c.color);
    ASSERT_TRUE(painted);
    EXPECT_EQ(painted->size(), (gfx::Size{1, 1}));
    EXPECT_EQ(painted->scale(), 2);
    EXPECT_EQ(simOverlayWords(*painted), c.words);
  }
  // The receiver is left as it was.
  EXPECT_EQ(simOverlayWords(*icon), (std::vector<std::uint32_t>{0xFF000000, 0x80404040, 0x00000000, 0xFFFFFFFF}));
}

TEST(ImageSimOverlayTest, AnImageWithoutPixelsGivesAnEmptyOne) {
  auto painted = maskImageWithColor(*gfx::Image::empty(), gfx::Color::rgb(255, 0, 0));
  ASSERT_TRUE(painted);
  EXPECT_EQ(painted->size(), (gfx::Size{0, 0}));
}

}  // namespace
