/*
 * Checks the spinner against a manual clock: the size each style gives, that it is hidden until
 * started, and that the leading spoke steps once per twelfth of a second and wraps every second.
 */
#include "ui/ActivityIndicatorView.h"

#include <gtest/gtest.h>

namespace ui {
namespace {

using namespace std::chrono_literals;

TEST(ActivityIndicatorViewTest, TurnsOnTheClockWhileAnimatingAndHidesWhenStopped) {
  auto& clock = fnd::useManualClock();
  ActivityIndicatorView large(ActivityIndicatorViewStyle::WhiteLarge);
  EXPECT_EQ(large.frame().size, (gfx::Size{37, 37}));
  auto spinner = std::make_shared<ActivityIndicatorView>(ActivityIndicatorViewStyle::Gray);
  EXPECT_EQ(spinner->frame().size, (gfx::Size{20, 20}));
  EXPECT_TRUE(spinner->isHidden());
  spinner->startAnimating();
  EXPECT_TRUE(spinner->isAnimating());
  EXPECT_FALSE(spinner->isHidden());
  EXPECT_EQ(spinner->leadingSpoke(), 0);
  clock.advance(0.25s);
  // A quarter second is a quarter turn: 0.25 s × 12 spokes gives spoke 3.
  EXPECT_EQ(spinner->leadingSpoke(), 3);
  clock.advance(1s);
  // At 1.25 s the whole turn drops out, which leaves spoke 3 again.
  EXPECT_EQ(spinner->leadingSpoke(), 3);
  spinner->stopAnimating();
  EXPECT_TRUE(spinner->isHidden());
  // Turning hidesWhenStopped off shows the stopped spinner at once.
  spinner->setHidesWhenStopped(false);
  EXPECT_FALSE(spinner->isHidden());
}

}  // namespace
}  // namespace ui
