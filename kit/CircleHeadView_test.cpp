/*
 * Checks the circular avatar: its radius follows the width, its border values skip 0 and nullopt,
 * and a second tap target replaces the first. Also checks HeaderCircleView's stroke, and that it
 * redraws only when the line width changes. The tap test uses a real window, a manual clock and
 * the touch driver, so taps go through hit-testing.
 */
#include "kit/CircleHeadView.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "fnd/Clock.h"
#include "gfx/Context.h"
#include "kit/HeaderCircleView.h"
#include "ui/Layer.h"
#include "ui/Screen.h"
#include "ui/TapGestureRecognizer.h"
#include "ui/TouchDriver.h"
#include "ui/Window.h"

namespace {

TEST(CircleHeadViewTest, RadiusFollowsTheWidth) {
  auto head = std::make_shared<CircleHeadView>(gfx::Rect{0, 0, 60, 60});
  EXPECT_EQ(head->layer()->cornerRadius(), 30);
  EXPECT_TRUE(head->layer()->masksToBounds());
  EXPECT_EQ(head->contentMode(), ui::ContentMode::ScaleAspectFill);
  head->setFrame({10, 10, 80, 80});
  EXPECT_EQ(head->layer()->cornerRadius(), 40);
  // 50 × 20 gives radius 25, which is more than half the height, because the radius comes from the
  // width alone.
  head->setFrame({10, 10, 50, 20});
  EXPECT_EQ(head->layer()->cornerRadius(), 25) << "a rounded rectangle when not square";
}

TEST(CircleHeadViewTest, EmptyBorderValuesKeepTheLayers) {
  auto head = std::make_shared<CircleHeadView>(gfx::Rect{0, 0, 60, 60});
  head->setHeadBorderWidth(2);
  head->setHeadBorderColor(gfx::Color::whiteColor());
  // 0 and nullopt are stored but not applied, so the layer keeps 2 and white.
  head->setHeadBorderWidth(0);
  head->setHeadBorderColor(std::nullopt);
  EXPECT_EQ(head->layer()->borderWidth(), 2);
  EXPECT_EQ(head->layer()->borderColor(), gfx::Color::whiteColor());

  // A frame change applies the stored values again.
  head->setHeadBorderWidth(3);
  head->setHeadBorderColor(gfx::Color::red());
  // These write straight to the layer, going around the stored values, so the frame change below
  // has to bring back 3 and red.
  head->layer()->setBorderWidth(1);
  head->layer()->setBorderColor(gfx::Color::blue());
  head->setFrame({0, 0, 70, 70});
  EXPECT_EQ(head->layer()->borderWidth(), 3);
  EXPECT_EQ(head->layer()->borderColor(), gfx::Color::red());
}

TEST(CircleHeadViewTest, ASecondTapTargetReplacesTheFirst) {
  fnd::useManualClock();
  ui::Screen::setMain(ui::ScreenClass::iPhone5);
  auto window = std::make_shared<ui::Window>();
  window->makeKeyAndVisible();
  // The frame is 60 × 60 at (100, 100) in the window, so (130, 130) is its centre.
  auto head = std::make_shared<CircleHeadView>(gfx::Rect{100, 100, 60, 60});
  window->addSubview(head);
  std::vector<std::string> taps;
  auto first = std::make_shared<int>(1);
  auto second = std::make_shared<int>(2);
  // The targets are held by shared_ptr for the whole test, so their weak references stay live.
  head->addTapTarget(first, [&](ui::GestureRecognizer&) { taps.push_back("first"); });
  auto firstRecognizer = head->tapGesture();
  head->addTapTarget(second, [&](ui::GestureRecognizer&) { taps.push_back("second"); });
  EXPECT_NE(head->tapGesture(), firstRecognizer);
  EXPECT_EQ(head->gestureRecognizers().size(), 1u);

  // This tap is ignored because user interaction starts off for an image view.
  ui::TouchDriver::tapAt({130, 130});
  EXPECT_TRUE(taps.empty()) << "an image view takes no touches until asked";
  head->setUserInteractionEnabled(true);
  ui::TouchDriver::tapAt({130, 130});
  EXPECT_EQ(taps, std::vector<std::string>{"second"});
}

TEST(HeaderCircleViewTest, StrokesAWhiteCircleInsetByItsLineWidth) {
  auto circle = std::make_shared<HeaderCircleView>(gfx::Rect{0, 0, 40, 40});
  circle->layer()->didDisplay();
  circle->setLineWidth(3);
  // didDisplay clears the flag, so the next setLineWidth shows whether it marks the layer for
  // redrawing.
  EXPECT_TRUE(circle->layer()->needsDisplay());
  circle->layer()->didDisplay();
  circle->setLineWidth(3);
  EXPECT_FALSE(circle->layer()->needsDisplay()) << "the same width does not redraw";

  gfx::Context context({40, 40});
  circle->draw(context, {0, 0, 40, 40});
  ASSERT_EQ(context.operations().size(), 1u);
  const auto& op = context.operations()[0];
  EXPECT_EQ(op.kind, gfx::DrawOperation::Kind::Stroke);
  // Inset by the line width: 3 from each edge of 40 leaves 34 × 34 at (3, 3).
  EXPECT_EQ(op.path.bounds(), (gfx::Rect{3, 3, 34, 34}));
  EXPECT_EQ(op.stroke.width, 3);
  EXPECT_EQ(op.color, gfx::Color::whiteColor());
}

}  // namespace
