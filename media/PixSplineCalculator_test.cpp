/*
 * Checks the spline's values inside, at and beyond its points, the solved second-order
 * coefficients, and how the two-coordinate interpolator maps its parameter onto the points.
 */
#include "media/PixSplineCalculator.h"

#include <gtest/gtest.h>

#include "media/PixSplineInterpolator.h"

namespace {

TEST(PixSplineCalculatorTest, NaturalSplineValues) {
  struct Case {
    const char* name;
    std::vector<double> data;
    double x;
    double expected;
  } cases[] = {
      {"two points give their line", {1, 3}, 0.5, 2},
      // Second derivative −3 at 1: S(x) = −x³/2 + 3x/2 on the first piece.
      {"a hump between points", {0, 1, 0}, 0.5, 0.6875},
      {"a hump at its point", {0, 1, 0}, 1, 1},
      {"the last point", {2, 5, -1, 4}, 3, 4},
      {"the end piece carries on past the last point", {1, 3}, 2, 5},
      {"the first piece carries on before the first point", {1, 3}, -1, -1},
      {"one point everywhere", {7}, 12.5, 7},
      {"no points", {}, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(PixSplineCalculator(c.data).getValue(c.x), c.expected, 1e-12);
  }
}

TEST(PixSplineCalculatorTest, SolvesTheSecondOrderCoefficients) {
  const PixSplineCalculator hump({0, 1, 0});
  ASSERT_EQ(hump.c().size(), 3u);
  EXPECT_DOUBLE_EQ(hump.c()[0], 0);
  // The right-hand side 3 × (0 − 2 × 1 + 0) = −6, divided by the diagonal 4, with both natural
  // ends held at 0.
  EXPECT_DOUBLE_EQ(hump.c()[1], -1.5);
  EXPECT_DOUBLE_EQ(hump.c()[2], 0);
}

TEST(PixSplineInterpolatorTest, WalksThePointsByAParameterClampedToTheCurve) {
  const PixSplineInterpolator curve({{0, 0}, {10, 20}, {30, 10}});
  EXPECT_EQ(curve.numberOfPoints(), 3u);
  // 1.7 clamps to 1, which spreads to index 2, the last point; −0.2 below clamps to 0, the first.
  const gfx::Point last = curve.interpolatedPoint(1.7);
  EXPECT_NEAR(last.x, 30, 1e-12);
  EXPECT_NEAR(last.y, 10, 1e-12);
  const gfx::Point first = curve.interpolatedPoint(-0.2);
  EXPECT_NEAR(first.x, 0, 1e-12);
  EXPECT_NEAR(first.y, 0, 1e-12);
  // t = 0.5 lands on the middle point.
  const gfx::Point middle = curve.interpolatedPoint(0.5);
  EXPECT_NEAR(middle.x, 10, 1e-12);
  EXPECT_NEAR(middle.y, 20, 1e-12);
  // One point gives itself for any t; no points give the origin, since each spline then returns 0.
  const PixSplineInterpolator single({{4, 5}});
  EXPECT_EQ(single.interpolatedPoint(0.3), (gfx::Point{4, 5}));
  EXPECT_EQ(PixSplineInterpolator({}).interpolatedPoint(0.3), (gfx::Point{0, 0}));
}

}  // namespace
