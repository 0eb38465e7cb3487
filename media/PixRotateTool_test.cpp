/*
 * Tests the rotate tool's static helpers: where a quarter turn leads from a given value, how much
 * a turned picture must shrink to fit a frame, and the image a turn produces, with its bounding
 * size, transparent corners and the empty case.
 */
#include "media/PixRotateTool.h"

#include <gtest/gtest.h>

#include <numbers>

#include "gfx/Image.h"

namespace {

TEST(PixRotateToolTest, TheQuarterTurnGoesToTheNextRightAngleClockwise) {
  struct Case {
    double from, to;
  } cases[] = {{0.3, 0.5}, {1, -0.5}, {-0.25, 0}, {-1, -0.5}, {0.5, 1}, {0, 0.5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from);
    EXPECT_DOUBLE_EQ(PixRotateTool::quarterTurnValue(c.from), c.to);
  }
}

TEST(PixRotateToolTest, FitScale) {
  // 0.95 × min(320 / 300, 400 / 400).
  EXPECT_NEAR(PixRotateTool::fitScale(std::numbers::pi / 2, {400, 300}, {320, 400}), 0.95, 1e-12);
  // Unturned: 0.95 × min(320 / 400, 400 / 300) = 0.76.
  EXPECT_NEAR(PixRotateTool::fitScale(0, {400, 300}, {320, 400}), 0.76, 1e-12);
  // A picture of zero size leaves the scale at 1 whatever the angle.
  EXPECT_EQ(PixRotateTool::fitScale(1, {0, 0}, {320, 400}), 1);
}

TEST(PixRotateToolTest, BuildsTheBoundingBoxOfTheTurnedPicture) {
  auto pair = gfx::Image::fromPixels(2, 1, 1, std::vector<std::uint32_t>{0xFFFF0000u, 0xFF0000FFu});
  auto quarter = PixRotateTool::buildImage(*pair, std::numbers::pi / 2);
  ASSERT_TRUE(quarter);
  ASSERT_EQ(quarter->pixelWidth(), 1);
  ASSERT_EQ(quarter->pixelHeight(), 2);
  EXPECT_EQ(quarter->scale(), 1);
  EXPECT_EQ(quarter->argbPixels()[0], 0xFFFF0000u);  // red on top
  EXPECT_EQ(quarter->argbPixels()[1], 0xFF0000FFu);

  auto red = gfx::Image::filled(20, 10, 1, gfx::Color::rgb(255, 0, 0));
  auto eighth = PixRotateTool::buildImage(*red, std::numbers::pi / 4);
  ASSERT_EQ(eighth->pixelWidth(), 23);
  ASSERT_EQ(eighth->pixelHeight(), 22);
  // The box's corners fall outside the turned rectangle, so they stay transparent while the centre
  // pixel keeps the fill.
  EXPECT_EQ(eighth->pixelColor(0, 0).a, 0);
  EXPECT_EQ(eighth->pixelColor(22, 0).a, 0);
  EXPECT_EQ(eighth->pixelColor(0, 21).a, 0);
  EXPECT_EQ(eighth->pixelColor(22, 21).a, 0);
  EXPECT_EQ(eighth->pixelColor(11, 10), gfx::Color::rgb(255, 0, 0));

  auto nothing = PixRotateTool::buildImage(*gfx::Image::empty(), 1);
  ASSERT_TRUE(nothing);
  EXPECT_EQ(nothing->pixelWidth(), 0);
}

}  // namespace
