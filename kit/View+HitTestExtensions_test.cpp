/*
 * Checks that hit-test insets move each edge of a view's touch area by their own amount, that zero
 * insets bring back the plain bounds test, and that a widened subview wins its parent's hit test
 * for a point outside its frame.
 */
#include "kit/View+HitTestExtensions.h"

#include <gtest/gtest.h>

#include "ui/Button.h"
#include "ui/View.h"

namespace {

TEST(ViewHitTestExtensionsTest, InsetsMoveTheEdgesOfTheTouchArea) {
  ql_hitTestExtensionsLoad();
  ql_hitTestExtensionsLoad();  // a second load adds no second hook
  auto button = ui::Button::make(ui::ButtonType::Custom);
  button->setFrame({0, 0, 20, 20});
  auto view = std::make_shared<ui::View>(gfx::Rect{0, 0, 20, 20});
  EXPECT_EQ(hitTestEdgeInsets(*view), gfx::EdgeInsets{});

  setHitTestEdgeInsets(*button, {-10, -10, -10, -10});
  // The -10 insets stretch the 20 × 20 frame to -10 … 30 on both axes, so (-8, 25) lies inside and
  // x = -11 lies outside.
  EXPECT_TRUE(button->pointInside({-8, 25}, nullptr));
  EXPECT_FALSE(button->pointInside({-11, 5}, nullptr));

  setHitTestEdgeInsets(*view, {5, 5, 5, 5});
  EXPECT_FALSE(view->pointInside({2, 2}, nullptr));
  // Insets of 5 leave 5 … 15 on each axis: the lower edge counts as inside, the upper one does
  // not.
  EXPECT_TRUE(view->pointInside({5, 5}, nullptr));
  EXPECT_FALSE(view->pointInside({15, 10}, nullptr));

  setHitTestEdgeInsets(*view, {});
  EXPECT_TRUE(view->pointInside({2, 2}, nullptr));
  EXPECT_FALSE(view->pointInside({20, 2}, nullptr));
}

TEST(ViewHitTestExtensionsTest, AWidenedButtonTakesTheTapFromItsSuperview) {
  ql_hitTestExtensionsLoad();
  auto root = std::make_shared<ui::View>(gfx::Rect{0, 0, 100, 100});
  auto button = ui::Button::make(ui::ButtonType::Custom);
  button->setFrame({40, 40, 20, 20});
  root->addSubview(button);
  EXPECT_EQ(root->hitTest({35, 35}, nullptr), root);
  setHitTestEdgeInsets(*button, {-10, -10, -10, -10});
  // (35, 35) lies outside the button's frame (40 … 60) but inside its widened area (30 … 70), so
  // the button takes the point from the root.
  EXPECT_EQ(root->hitTest({35, 35}, nullptr), button);
}

}  // namespace
