/*
 * Checks the colour dot at scale 3, where 10 points make 30 pixels a side: the corners and (2, 2)
 * lie outside the ellipse, the centre and side midpoints lie inside, and an empty size gives null.
 */
#include "core/util/Image+QLColor.h"

#include <gtest/gtest.h>

#include "gfx/Image.h"
#include "ui/Screen.h"

namespace {

TEST(ImageQLColorTest, DotHasTransparentCornersAndAFilledCentre) {
  ui::Screen::setMain(ui::ScreenClass::iPhone6Plus);  // scale 3
  auto dot = imageWithColor(gfx::Color::rgb(255, 0, 0), {10, 10});
  ASSERT_TRUE(dot);
  EXPECT_EQ(dot->size(), (gfx::Size{10, 10}));
  EXPECT_EQ(dot->scale(), 3);
  for (auto [x, y] : std::vector<std::pair<int, int>>{{0, 0}, {29, 0}, {0, 29}, {29, 29}, {2, 2}})
    EXPECT_EQ(dot->pixelColor(x, y).a, 0) << x << "," << y;
  EXPECT_EQ(dot->pixelColor(15, 15), gfx::Color::rgb(255, 0, 0));
  // The ellipse touches the middle of each side.
  EXPECT_GT(dot->pixelColor(0, 15).a, 0.5);
  EXPECT_GT(dot->pixelColor(15, 29).a, 0.5);
  EXPECT_FALSE(imageWithColor(gfx::Color::red(), {0, 10}));
}

}  // namespace
