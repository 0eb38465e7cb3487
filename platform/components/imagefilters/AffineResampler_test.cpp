#include "imagefilters/AffineResampler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "imagefilters/PerspectiveWarp.h"

namespace imagefilters {
namespace {

constexpr std::uint32_t kResamplerRed = 0xFFFF0000u;
constexpr std::uint32_t kResamplerBlue = 0xFF0000FFu;

TEST(AffineResamplerTest, AQuarterTurnSwapsTheSidesExactly) {
  ArgbBuffer picture(2, 1);
  picture.words = {kResamplerRed, kResamplerBlue};
  // Turned clockwise on screen (y down): the left pixel goes on top.
  const ArgbBuffer turned = transformPicture(picture, gfx::AffineTransform::rotation(std::numbers::pi / 2));
  ASSERT_EQ(turned.width, 1);
  ASSERT_EQ(turned.height, 2);
  EXPECT_EQ(turned.words, (std::vector<std::uint32_t>{kResamplerRed, kResamplerBlue}));
}

TEST(AffineResamplerTest, AnEighthTurnGivesTheBoundingBoxWithTransparentCorners) {
  ArgbBuffer picture(20, 10);
  for (auto& word : picture.words) word = kResamplerRed;
  const ArgbBuffer turned = transformPicture(picture, gfx::AffineTransform::rotation(std::numbers::pi / 4));
  // x from −7.07 to 14.14 → −8…15, y from 0 to 21.21 → 0…22.
  ASSERT_EQ(turned.width, 23);
  ASSERT_EQ(turned.height, 22);
  EXPECT_EQ(turned.at(0, 0), 0u);
  EXPECT_EQ(turned.at(22, 0), 0u);
  EXPECT_EQ(turned.at(0, 21), 0u);
  EXPECT_EQ(turned.at(22, 21), 0u);
  // The picture's centre (10, 5) lands at (3.54, 10.61), pixel (11, 10) of the box.
  EXPECT_EQ(turned.at(11, 10), kResamplerRed);
}

TEST(PerspectiveWarpTest, StraightensTheQuadrilateral) {
  ArgbBuffer picture(4, 2);
  picture.words = {1u, 2u, kResamplerRed, kResamplerBlue, 5u, 6u, kResamplerBlue, kResamplerRed};
  const ArgbBuffer whole = correctPerspective(picture, {{0, 0}, {4, 0}, {0, 2}, {4, 2}});
  EXPECT_EQ(whole.words, picture.words);
  const ArgbBuffer rightHalf = correctPerspective(picture, {{2, 0}, {4, 0}, {2, 2}, {4, 2}});
  ASSERT_EQ(rightHalf.width, 2);
  EXPECT_EQ(rightHalf.words,
            (std::vector<std::uint32_t>{kResamplerRed, kResamplerBlue, kResamplerBlue, kResamplerRed}));
  // A trapezoid: as wide as its top (10), as high as its slanted sides (√29 = 5.39 → 5).
  const ArgbBuffer trapezoid = correctPerspective(picture, {{0, 0}, {10, 0}, {2, 5}, {8, 5}});
  EXPECT_EQ(trapezoid.width, 10);
  EXPECT_EQ(trapezoid.height, 5);
  EXPECT_TRUE(correctPerspective(picture, {{1, 1}, {1, 1}, {1, 1}, {1, 1}}).words.empty());
}

}  // namespace
}  // namespace imagefilters
