/*
 * Drives the crop overlay by calling its drag and move entry points with chosen locations instead
 * of real gestures, then reads back the stored rectangle and the handle centres. The fixture
 * builds a 300 × 200 overlay at (20, 10) inside a 400 × 300 view, so each handle centre is its
 * rectangle corner plus (20, 10). One test renders the whole view to check the dimming, and the
 * last checks the ratio type on its own.
 */
#include "media/PixClippingPanel.h"

#include <gtest/gtest.h>

#include "gfx/Color.h"
#include "gfx/Image.h"

#include "media/PixClippingCircle.h"
#include "media/PixGridLayar.h"
#include "media/PixRatio.h"
#include "ui/Renderer.h"
#include "ui/View.h"

namespace {

class PixClippingPanelTest : public ::testing::Test {
 protected:
  // A 300 × 200 overlay at (20, 10) of its superview.
  std::shared_ptr<ui::View> superview = std::make_shared<ui::View>(gfx::Rect(0, 0, 400, 300));
  std::shared_ptr<PixClippingPanel> panel = PixClippingPanel::initWithSuperview(superview, gfx::Rect(20, 10, 300, 200));
};

TEST_F(PixClippingPanelTest, StartsOverItsBoundsWithHandlesOnTheCornersInTheSuperview) {
  EXPECT_EQ(panel->clippingRect(), gfx::Rect(0, 0, 300, 200));
  EXPECT_EQ(panel->handle(0)->center(), (gfx::Point{20, 10}));
  EXPECT_EQ(panel->handle(1)->center(), (gfx::Point{20, 210}));
  EXPECT_EQ(panel->handle(2)->center(), (gfx::Point{320, 10}));
  EXPECT_EQ(panel->handle(3)->center(), (gfx::Point{320, 210}));
  // A 45-point handle centred at (20, 10) starts 22.5 up and left: (−2.5, −12.5).
  EXPECT_EQ(panel->handle(0)->frame(), gfx::Rect(-2.5, -12.5, 45, 45));
  EXPECT_EQ(panel->handle(3)->superview(), superview);
  EXPECT_EQ(panel->gridLayer()->clippingRect(), gfx::Rect(0, 0, 300, 200));
}

TEST_F(PixClippingPanelTest, HandlesStopATenthFromTheOppositeSidesAndAtTheEdges) {
  struct Case {
    const char* name;
    gfx::Rect start;
    int tag;
    gfx::Point finger;
    gfx::Rect expected;
  } cases[] = {
      // Minimum 30 × 20: the top-left corner stops at (270, 180).
      {"top-left past the bottom-right", {0, 0, 300, 200}, 0, {1000, 1000}, {270, 180, 30, 20}},
      {"bottom-right past the top-left", {50, 40, 100, 60}, 3, {-500, -500}, {50, 40, 30, 20}},
      {"bottom-left past the top-right", {50, 40, 100, 60}, 1, {400, -100}, {120, 40, 30, 20}},
      {"top-right past the bottom-left", {50, 40, 100, 60}, 2, {-100, 400}, {50, 80, 30, 20}},
      {"top-left beyond the edges", {50, 40, 100, 60}, 0, {-40, -40}, {0, 0, 150, 100}},
      {"bottom-right beyond the edges", {50, 40, 100, 60}, 3, {500, 900}, {50, 40, 250, 160}},
      {"top-right out right, in from the top", {50, 40, 100, 60}, 2, {500, 25}, {50, 25, 250, 75}},
  };
  // Each case sets its start rectangle first, since drags are computed from the current one. E.g.
  // bottom-left with finger (400, −100): left edge min(400, 150 − 30) = 120, bottom max(−100, 40 +
  // 20) = 60.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    panel->setClippingRect(c.start);
    panel->dragHandle(c.tag, c.finger, {0, 0});
    EXPECT_EQ(panel->clippingRect(), c.expected);
  }
}

TEST_F(PixClippingPanelTest, MovesTheRectangleOnlyFromInsideAndKeepsItInTheOverlay) {
  panel->setClippingRect(gfx::Rect(50, 40, 100, 60));
  panel->beginMove({10, 10});  // outside
  panel->moveBy({30, 30});
  EXPECT_EQ(panel->clippingRect(), gfx::Rect(50, 40, 100, 60));

  panel->beginMove({60, 50});
  panel->moveBy({30, 20});
  EXPECT_EQ(panel->clippingRect(), gfx::Rect(80, 60, 100, 60));
  // x = min(max(0, 50 + 500), 300 − 100) = 200 and y = max(0, 40 − 500) = 0.
  panel->moveBy({500, -500});  // from where the pan began
  EXPECT_EQ(panel->clippingRect(), gfx::Rect(200, 0, 100, 60));
  // Corner (300, 60) plus the overlay's origin (20, 10).
  EXPECT_EQ(panel->handle(3)->center(), (gfx::Point{320, 70}));
}

TEST_F(PixClippingPanelTest, ARatioFitsTheRectangleAndKeepsDraggedCornersOnTheirLine) {
  // Landscape 16 : 9 of 300 × 200: 300 wide, 168.75 high, centred.
  PixRatio wide(16, 9);
  wide.setIsLandscape(true);
  panel->setClippingRatio(wide);
  // The handles move at once (their animation runs on the presentation); the rectangle is
  // stored when the cut-out's animation ends.
  EXPECT_EQ(panel->handle(0)->center(), (gfx::Point{20, 25.625}));
  EXPECT_EQ(panel->handle(3)->center(), (gfx::Point{320, 194.375}));
  // The animated change stores the rectangle only when the cut-out's animation stops, so the
  // fitted rectangle is set here by hand.
  panel->setClippingRect(gfx::Rect(0, 15.625, 300, 168.75));
  // The finger moves along the diagonal: x follows it, y the line through the corner.
  panel->dragHandle(3, {150, 100}, {-150, -84.375});
  EXPECT_EQ(panel->clippingRect(), gfx::Rect(0, 15.625, 150, 84.375));
  panel->setClippingRatio(std::nullopt);
  // Without a ratio the rectangle refits to all of the bounds, so handle 3 goes back to (300 + 20,
  // 200 + 10).
  EXPECT_EQ(panel->handle(3)->center(), (gfx::Point{320, 210}));
}

TEST_F(PixClippingPanelTest, RemovingTheOverlayTakesTheHandles) {
  panel->removeFromSuperview();
  EXPECT_TRUE(superview->subviews().empty());
}

TEST_F(PixClippingPanelTest, ThePictureShowsThroughTheCropRectangleAndDimmedAroundIt) {
  superview->setBackgroundColor(gfx::Color::red());
  panel->setClippingRect(gfx::Rect(100, 50, 100, 100));
  // In superview terms the rectangle covers (120, 60) to (220, 160); the first two spots are
  // inside it, the next two inside the overlay but outside it, the last outside the overlay.
  auto shown = ui::Renderer::renderView(*superview, 1);
  struct Spot {
    int x, y;
    gfx::Color color;
  };
  // White at alpha 0.6 over red: (1, 0.6, 0.6).
  const Spot spots[] = {{170, 110, gfx::Color::red()},
                        {130, 150, gfx::Color::red()},
                        {50, 100, gfx::Color::fromComponents(1, 0.6, 0.6)},
                        {170, 30, gfx::Color::fromComponents(1, 0.6, 0.6)},
                        {10, 5, gfx::Color::red()}};
  for (const Spot& spot : spots) {
    const gfx::Color c = shown->pixelColor(spot.x, spot.y);
    EXPECT_NEAR(c.r, spot.color.r, 0.01) << spot.x << "," << spot.y;
    EXPECT_NEAR(c.g, spot.color.g, 0.01) << spot.x << "," << spot.y;
    EXPECT_NEAR(c.b, spot.color.b, 0.01) << spot.x << "," << spot.y;
  }
}

TEST(PixRatioTest, SidesRatioAndDescription) {
  PixRatio r(16, 9);
  EXPECT_EQ(r.longSide(), 16);
  EXPECT_EQ(r.shortSide(), 9);
  EXPECT_DOUBLE_EQ(r.ratio(), 16.0 / 9.0);
  // With no orientation set the ratio is long / short and the short side is listed first;
  // landscape turns both around.
  EXPECT_EQ(r.description(), "9 : 16");
  r.setIsLandscape(true);
  EXPECT_DOUBLE_EQ(r.ratio(), 9.0 / 16.0);
  EXPECT_EQ(r.description(), "16 : 9");
  // A zero side gives ratio 0, the value dragHandle treats as a free drag.
  PixRatio free(0, 4);
  EXPECT_EQ(free.ratio(), 0);
  EXPECT_EQ(free.description(), "Custom");
  EXPECT_EQ(PixRatio(-3, 5), PixRatio(5, 3));
}

}  // namespace
