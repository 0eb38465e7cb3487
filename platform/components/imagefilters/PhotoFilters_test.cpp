#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "QuillorBuildPaths.h"
#include "gfx/Image.h"
#include "imagefilters/ColorFilters.h"
#include "imagefilters/DivideBlend.h"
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

}  // namespace
}  // namespace imagefilters
