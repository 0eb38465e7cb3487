#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "QuillorBuildPaths.h"
#include "gfx/Image.h"
#include "imagefilters/ColorFilters.h"
#include "imagefilters/DivideBlend.h"
#include "imagefilters/DivideByGaussianBlur.h"
#include "imagefilters/GaussianBlur.h"

namespace imagefilters {
namespace {

// A 240 × 180 photo-like picture in whole numbers only, so it comes out the same everywhere:
// lit unevenly from one side, a sheet and a dark round thing on it, and grain.
ArgbBuffer filterPhoto() {
  ArgbBuffer photo(240, 180);
  std::uint32_t state = 88172645u;
  for (int y = 0; y < 180; ++y) {
    for (int x = 0; x < 240; ++x) {
      int r = 60 + x * 120 / 240, g = 50 + y * 100 / 180, b = 90 + (x + y) * 60 / 420;
      if (x >= 60 && x < 150 && y >= 40 && y < 130) {
        r = 225 - x / 8;
        g = 220 - y / 10;
        b = 210;
      }
      if ((x - 190) * (x - 190) + (y - 60) * (y - 60) < 25 * 25) r = 30, g = 30, b = 40;
      state ^= state << 13;
      state ^= state >> 17;
      state ^= state << 5;
      const int grain = static_cast<int>(state % 13) - 6;
      auto byte = [grain](int v) { return static_cast<std::uint32_t>(std::clamp(v + grain, 0, 255)); };
      photo.at(x, y) = 0xFF000000u | byte(r) << 16 | byte(g) << 8 | byte(b);
    }
  }
  return photo;
}

// The filters' output on that photo from the direct per-pixel loops they were first written
// as, kept in testdata/.
ArgbBuffer earlierOutput(const char* name) {
  const auto image = gfx::Image::decodeFile(std::string(QUILLOR_TEST_SOURCE_DIR) +
                                            "/platform/components/imagefilters/testdata/" + name, 1);
  return image ? ArgbBuffer::fromImage(*image) : ArgbBuffer();
}

// The largest difference of any channel of any pixel.
int largestDifference(const ArgbBuffer& a, const ArgbBuffer& b) {
  if (a.width != b.width || a.height != b.height) return 256;
  int largest = 0;
  for (std::size_t i = 0; i < a.words.size(); ++i) {
    for (int lane = 0; lane < 32; lane += 8) {
      largest = std::max(largest, std::abs(static_cast<int>((a.words[i] >> lane) & 0xFF) -
                                           static_cast<int>((b.words[i] >> lane) & 0xFF)));
    }
  }
  return largest;
}

TEST(PhotoFiltersTest, OnAPhotoEachFilterStaysWithinOneStepOfItsEarlierOutput) {
  const ArgbBuffer photo = filterPhoto();
  const ArgbBuffer blurred = earlierOutput("photo-blurred-50.png");
  ASSERT_EQ(blurred.width, 240);
  EXPECT_LE(largestDifference(gaussianBlur(photo, 50), blurred), 1);
  // Divided by the same blur, so that the blend alone is compared.
  EXPECT_LE(largestDifference(divideBlend(photo, blurred), earlierOutput("photo-divided.png")), 1);
  EXPECT_LE(largestDifference(colorControls(photo, 0.1, 1.14, 0.5), earlierOutput("photo-colour-controls.png")), 1);
}

// The photo's top 176 rows: with the blur's extension of 160 pixels a side, 240 × 176 reduces
// by exactly 8 both ways (block sums), where 240 × 180 reduces its 500 rows to 63 (the area
// resize's fractional weights).
ArgbBuffer topOfPhoto(const ArgbBuffer& photo) {
  ArgbBuffer top(photo.width, 176);
  std::copy(photo.words.begin(), photo.words.begin() + top.words.size(), top.words.begin());
  return top;
}

// The enhancement's outputs kept in testdata/ come from the chain of whole-picture steps it
// replaced: the picture extended by its edges before the reduction, the blur made whole at full
// size, then the blend. Word for word the same, on both kinds of reduction.
TEST(PhotoFiltersTest, DividingByTheBlurGivesTheWholePictureChainsWords) {
  const ArgbBuffer photo = filterPhoto();
  const struct {
    const char* name;
    ArgbBuffer picture;
    const char* earlier;
  } cases[] = {{"fractional reduction", photo, "photo-enhanced.png"},
               {"whole reduction", topOfPhoto(photo), "photo-top-enhanced.png"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ArgbBuffer earlier = earlierOutput(c.earlier);
    ASSERT_EQ(earlier.height, c.picture.height);
    const auto enhanced = divideByGaussianBlur(*c.picture.toImage(), 50);
    ASSERT_TRUE(enhanced);
    EXPECT_EQ(largestDifference(ArgbBuffer::fromImage(*enhanced), earlier), 0);
  }
}

// Made band by band beside the blend, the blur still gives what the whole-picture steps give,
// with alpha in play (the photo at 255 down to 56, premultiplied), to the last bit.
TEST(PhotoFiltersTest, DividingByTheBlurBandByBandKeepsTranslucentWords) {
  ArgbBuffer picture = filterPhoto();
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      const std::uint32_t alpha = 255 - static_cast<std::uint32_t>(x + y) % 200;
      std::uint32_t word = alpha << 24;
      for (int lane = 0; lane < 24; lane += 8) word |= ((picture.at(x, y) >> lane & 0xFF) * alpha / 255) << lane;
      picture.at(x, y) = word;
    }
  }
  const auto enhanced = divideByGaussianBlur(*picture.toImage(), 50);
  ASSERT_TRUE(enhanced);
  EXPECT_EQ(ArgbBuffer::fromImage(*enhanced).words, divideBlend(picture, gaussianBlur(picture, 50)).words);
}

}  // namespace
}  // namespace imagefilters
