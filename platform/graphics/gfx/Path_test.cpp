/*
 * Checks gfx::Path through table-driven cases. Each test builds paths with the shape makers (rect,
 * rounded rect, oval, arc) or with moveTo, addArc and close, then compares bounds(), contains()
 * under a fill rule, the current point, element types or the printed form. Each case passes its
 * name into the failure message, so a failing row names itself.
 */
#include "gfx/Path.h"

#include <gtest/gtest.h>

#include <numbers>

namespace gfx {
namespace {

constexpr double kPi = std::numbers::pi;

// Compares each edge within 1e-6, since arc bounds come from trigonometry; the label and the
// actual rect go into the failure message.
void expectRectNear(const Rect& a, const Rect& b, const std::string& what) {
  EXPECT_NEAR(a.x(), b.x(), 1e-6) << what << " " << toString(a);
  EXPECT_NEAR(a.y(), b.y(), 1e-6) << what << " " << toString(a);
  EXPECT_NEAR(a.width(), b.width(), 1e-6) << what << " " << toString(a);
  EXPECT_NEAR(a.height(), b.height(), 1e-6) << what << " " << toString(a);
}

TEST(PathTest, Bounds) {
  Path tangent;
  tangent.moveTo({0, 0});
  // The arc is tangent to the line toward (10,0) and to the line from there to (10,10). With
  // radius 4 its tangent points are (6,0) and (10,4), so the path stops at (10,4) and the bounds
  // are (0,0,10,4), never reaching (10,10).
  tangent.addArcToPoint({10, 0}, {10, 10}, 4);
  struct Case {
    std::string name;
    Path path;
    Rect bounds;
  } cases[] = {
      {"empty", Path(), Rect()},
      {"rect", Path::rect({2, 3, 10, 5}), Rect(2, 3, 10, 5)},
      {"rounded rect", Path::roundedRect({0, 0, 40, 20}, 8), Rect(0, 0, 40, 20)},
      {"oversized radius", Path::roundedRect({0, 0, 40, 20}, 50), Rect(0, 0, 40, 20)},
      {"oval", Path::oval({10, 10, 30, 20}), Rect(10, 10, 30, 20)},
      {"quarter arc", Path::arc({0, 0}, 10, 0, kPi / 2, true), Rect(0, 0, 10, 10)},
      {"quarter the long way", Path::arc({0, 0}, 10, 0, kPi / 2, false), Rect(-10, -10, 20, 20)},
      {"half arc up", Path::arc({0, 0}, 10, 0, kPi, false), Rect(-10, -10, 20, 10)},
      {"full circle", Path::arc({5, 5}, 5, 0, 2 * kPi, true), Rect(0, 0, 10, 10)},
      {"tangent arc ends at its tangent point", tangent, Rect(0, 0, 10, 4)},
  };
  for (const auto& c : cases) expectRectNear(c.path.bounds(), c.bounds, c.name);
}

TEST(PathTest, HitTesting) {
  Path wedge;  // a pie slice from 0 to 90 degrees, growing angles
  wedge.moveTo({50, 50});
  wedge.addArc({50, 50}, 40, 0, kPi / 2, true);
  wedge.close();
  // The hole at (50,50) is expected inside under NonZero, so the inner ellipse must wind the same
  // way as the outer oval; EvenOdd still leaves it out.
  Path ring = Path::oval({0, 0, 100, 100});
  ring.addEllipse({25, 25, 50, 50});
  struct Case {
    std::string name;
    const Path& path;
    Point point;
    FillRule rule;
    bool inside;
  } cases[] = {
      {"wedge lower right", wedge, {70, 70}, FillRule::NonZero, true},
      {"wedge upper right", wedge, {70, 30}, FillRule::NonZero, false},
      {"wedge beyond radius", wedge, {85, 85}, FillRule::NonZero, false},
      {"ring hole non-zero", ring, {50, 50}, FillRule::NonZero, true},
      {"ring hole even-odd", ring, {50, 50}, FillRule::EvenOdd, false},
      {"ring band even-odd", ring, {10, 50}, FillRule::EvenOdd, true},
      {"rounded corner cut", Path::roundedRect({0, 0, 20, 20}, 10), {1, 1}, FillRule::NonZero, false},
      {"rounded middle", Path::roundedRect({0, 0, 20, 20}, 10), {10, 10}, FillRule::NonZero, true},
      {"open path fills closed", Path::arc({0, 0}, 10, 0, kPi, true), {0, 5}, FillRule::NonZero, true},
  };
  for (const auto& c : cases) EXPECT_EQ(c.path.contains(c.point, c.rule), c.inside) << c.name;
}

TEST(PathTest, ArcJoinsCurrentPointAndEndsOnTheCircle) {
  Path p;
  p.moveTo({0, 0});
  p.addArc({20, 0}, 10, kPi, 0, true);  // clockwise on screen: from (10,0) over the top to (30,0)
  EXPECT_EQ(p.elements()[1].type, PathElement::Type::LineTo);
  EXPECT_NEAR(p.currentPoint()->x, 30, 1e-9);
  EXPECT_NEAR(p.currentPoint()->y, 0, 1e-9);
  EXPECT_NEAR(p.bounds().minY(), -10, 1e-6);
  EXPECT_NEAR(p.bounds().maxY(), 0, 1e-6);
}

TEST(PathTest, PartialCornersRoundOnlyThoseCorners) {
  Path p = Path::roundedRect({0, 0, 20, 20}, kRectCornerTopLeft | kRectCornerBottomRight, {10, 10});
  // (0.5,0.5) lies about 13.4 from the corner circle's centre (10,10), more than the radius 10, so
  // only the rounded top-left corner excludes it.
  EXPECT_FALSE(p.contains({0.5, 0.5}));
  EXPECT_TRUE(p.contains({19.5, 0.5}));
  EXPECT_FALSE(p.contains({19.5, 19.5}));
  EXPECT_TRUE(p.contains({0.5, 19.5}));
}

TEST(PathTest, TransformedMovesEveryPoint) {
  // Scaling applies before the translation: x from 0..10 becomes 0..20, then 5..25, giving bounds
  // (5,0,20,10).
  Path p = Path::rect({0, 0, 10, 10}).transformed(AffineTransform::translation(5, 0).scaled(2, 1));
  expectRectNear(p.bounds(), Rect(5, 0, 20, 10), "scaled then moved");
  EXPECT_EQ(toString(Path::rect({0, 0, 1, 2})), "M0,0 L1,0 L1,2 L0,2 Z");
}

}  // namespace
}  // namespace gfx
