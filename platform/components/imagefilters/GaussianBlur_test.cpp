#include "imagefilters/GaussianBlur.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace imagefilters {
namespace {

TEST(GaussianBlurTest, EdgesBlurIntoThemselvesSoAFlatPictureStaysFlat) {
  ArgbBuffer picture(20, 12);
  for (auto& word : picture.words) word = 0xFFC81E32u;
  const ArgbBuffer blurred = gaussianBlur(picture, 5);
  ASSERT_EQ(blurred.width, 20);
  ASSERT_EQ(blurred.height, 12);
  EXPECT_EQ(blurred.words, picture.words);
}

TEST(GaussianBlurTest, ASinglePointSpreadsWithTheRadiusAsDeviation) {
  // Deviation 2, cut at 6: weights e^(−i²/8) for i = −6…6 sum to 5.008122, so the centre
  // keeps 255 / 5.008122 = 50.9 → 51, its neighbours 255·0.882497/5.008122 = 44.9 → 45 and
  // the next 255·0.606531/5.008122 = 30.9 → 31. Both directions alike.
  for (bool vertical : {false, true}) {
    SCOPED_TRACE(vertical ? "column" : "row");
    ArgbBuffer picture(vertical ? 1 : 21, vertical ? 21 : 1);
    for (auto& word : picture.words) word = 0xFF000000u;
    picture.words[10] = 0xFFFFFFFFu;
    const ArgbBuffer blurred = gaussianBlur(picture, 2);
    EXPECT_EQ(blurred.words[10], 0xFF333333u);
    EXPECT_EQ(blurred.words[9], 0xFF2D2D2Du);
    EXPECT_EQ(blurred.words[11], 0xFF2D2D2Du);
    EXPECT_EQ(blurred.words[8], 0xFF1F1F1Fu);
    EXPECT_EQ(blurred.words[0], 0xFF000000u);
  }
}

// Within one step of the exact blur: Φ is the normal distribution, and the kernel, cut at
// three deviations, keeps Φ(3) − Φ(−3) = 0.9973 of it.
TEST(GaussianBlurTest, AWideBlurMatchesTheNormalDistribution) {
  struct Case {
    const char* name;
    int whiteColumns;  // from the left edge; the rest black
    std::vector<std::pair<int, std::uint32_t>> expected;  // column, blue byte
  } cases[] = {
      // The step at 100: pixel 99's centre lies half a pixel before it, Φ(0.5/24) = 0.50831
      // → 129.6; pixel 75's 24.5 before, (Φ(1.0208) − Φ(−3)) / 0.9973 = 0.84727 → 216.1;
      // pixel 124's 24.5 after → 0.15273 → 38.9; the ends lie beyond the kernel's reach.
      {"a step in the middle", 100, {{0, 255}, {75, 216}, {99, 130}, {124, 39}, {199, 0}}},
      // One white column at the edge repeats itself beyond it: pixel 0 sees white up to half
      // a pixel past its centre → 130, pixel 24 up to 23.5 before its centre,
      // (Φ(−0.9792) − Φ(−3)) / 0.9973 = 0.16284 → 41.5.
      {"a white edge", 1, {{0, 130}, {24, 42}, {199, 0}}},
  };
  for (const Case& c : cases) {
    for (bool vertical : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (vertical ? " down" : " across"));
      ArgbBuffer picture(vertical ? 8 : 200, vertical ? 200 : 8);
      for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
          picture.at(x, y) = (vertical ? y : x) < c.whiteColumns ? 0xFFFFFFFFu : 0xFF000000u;
        }
      }
      const ArgbBuffer blurred = gaussianBlur(picture, 24);
      for (const auto& [column, blue] : c.expected) {
        SCOPED_TRACE(column);
        const std::uint32_t word = vertical ? blurred.at(4, column) : blurred.at(column, 4);
        EXPECT_EQ(word >> 24, 255u);
        EXPECT_NEAR(static_cast<int>(word & 0xFF), static_cast<int>(blue), 1);
        EXPECT_EQ((word >> 8) & 0xFF, word & 0xFF);
      }
    }
  }
}

TEST(GaussianBlurTest, NoRadiusLeavesThePicture) {
  ArgbBuffer picture(2, 1);
  picture.words = {0xFF102030u, 0x80400000u};
  EXPECT_EQ(gaussianBlur(picture, 0).words, picture.words);
}

}  // namespace
}  // namespace imagefilters
