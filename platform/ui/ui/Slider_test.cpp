/*
 * Checks that a thumb image sets the thumb's size and the span its centre runs over, and that
 * other states fall back to the normal image, on a 110 × 10 slider holding 5 of 0…10.
 */
#include "ui/Slider.h"

#include <gtest/gtest.h>

#include "gfx/Image.h"

namespace ui {
namespace {

TEST(SliderTest, AThumbImageGivesTheThumbItsSizeAndTheTrackItsSpan) {
  Slider slider({0, 0, 110, 10});
  slider.setMaximumValue(10);
  slider.setValue(5);
  // With the default 28-point thumb the centre runs from 14 to 96, so half way is 55, giving x =
  // 55 − 14 = 41 and y = (10 − 28) / 2 = −9.
  EXPECT_EQ(slider.thumbRect(), (gfx::Rect{41, -9, 28, 28}));

  auto dot = gfx::Image::filled(20, 20, 2, gfx::Color::whiteColor());
  slider.setThumbImage(dot);
  EXPECT_EQ(slider.currentThumbImage(), dot);
  EXPECT_EQ(slider.thumbImageForState(ControlStateHighlighted), dot) << "falls back to normal";
  // The expected rect gives a 10-point thumb, so the centre now runs from 5 to 105 and half way is
  // 55, giving x = 50.
  EXPECT_EQ(slider.thumbRect(), (gfx::Rect{50, 0, 10, 10}));
  EXPECT_EQ(slider.valueAtX(5), 0);
  EXPECT_EQ(slider.valueAtX(105), 10);
  EXPECT_EQ(slider.valueAtX(55), 5);

  auto big = gfx::Image::filled(40, 40, 2, gfx::Color::whiteColor());
  slider.setThumbImage(big, ControlStateHighlighted);
  slider.setHighlighted(true);
  // A 20-point highlighted thumb keeps its centre at 55, so x = 45 and y = −5.
  EXPECT_EQ(slider.thumbRect(), (gfx::Rect{45, -5, 20, 20}));
  slider.setThumbImage(nullptr);
  slider.setHighlighted(false);
  // With the normal image cleared and the state back to normal, no image is left, so the round
  // 28-point thumb returns.
  EXPECT_EQ(slider.thumbRect(), (gfx::Rect{41, -9, 28, 28}));
}

}  // namespace
}  // namespace ui
