#pragma once
#include <gtest/gtest.h>

#include "gfx/Color.h"
#include "gfx/Image.h"

// The colour of a screenshot at a point given in points.
inline gfx::Color screenshotPixelAt(const gfx::Image& image, double x, double y) {
  return image.pixelColor(static_cast<int>(x * image.scale()), static_cast<int>(y * image.scale()));
}

// Colours compared within 2 % per component, since edges and blending round.
inline void expectColourNear(gfx::Color actual, gfx::Color expected) {
  EXPECT_NEAR(actual.r, expected.r, 0.02);
  EXPECT_NEAR(actual.g, expected.g, 0.02);
  EXPECT_NEAR(actual.b, expected.b, 0.02);
}
