#include "imagefilters/GaussianBlur.h"

#include <gtest/gtest.h>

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

TEST(GaussianBlurTest, NoRadiusLeavesThePicture) {
  ArgbBuffer picture(2, 1);
  picture.words = {0xFF102030u, 0x80400000u};
  EXPECT_EQ(gaussianBlur(picture, 0).words, picture.words);
}

}  // namespace
}  // namespace imagefilters
