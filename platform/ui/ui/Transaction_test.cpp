/*
 * Tests implicit animation of a ShapeLayer's strokeEnd under a manual clock. They check that
 * changes in a transaction animate over the inherited duration, that disabled actions apply at
 * once, that nested levels inherit the outer duration and timing, and that completions run only
 * after animations stop or on a later main-queue turn.
 */
#include "ui/Transaction.h"

#include <gtest/gtest.h>

#include "fnd/RunLoop.h"
#include "ui/Layer.h"
#include "ui/ShapeLayer.h"

namespace ui {
namespace {

using namespace std::chrono_literals;

// Reads the presentation layer, which shows the in-flight value, while strokeEnd() on the layer
// gives the model value at once.
double strokeEndShown(const ShapeLayer& l) {
  return std::get<double>(*l.presentationLayer()->valueForKeyPath("strokeEnd"));
}

// The ring sits under a root because layers outside a tree do not animate (see the last test). Its
// start value of 0 is set with actions disabled, so each test begins with nothing running.
struct ShapeInTree {
  std::shared_ptr<Layer> root = std::make_shared<Layer>();
  std::shared_ptr<ShapeLayer> ring = std::make_shared<ShapeLayer>();
  ShapeInTree() {
    root->addSublayer(ring);
    Transaction::begin();
    Transaction::setDisableActions(true);
    ring->setStrokeEnd(0);
    Transaction::commit();
  }
};

TEST(TransactionTest, StrokeEndAnimatesImplicitlyAndCompletionWaitsForIt) {
  auto& clock = fnd::useManualClock();
  ShapeInTree s;
  int completions = 0;
  Transaction::begin();
  Transaction::setCompletionBlock([&] { ++completions; });
  s.ring->setStrokeEnd(1);
  Transaction::commit();
  EXPECT_DOUBLE_EQ(s.ring->strokeEnd(), 1);
  EXPECT_DOUBLE_EQ(strokeEndShown(*s.ring), 0);
  EXPECT_EQ(completions, 0);
  // 0.125 s is half of the default 0.25 s, so the shown value must be strictly between 0 and 1.
  clock.advance(0.125s);
  EXPECT_GT(strokeEndShown(*s.ring), 0);
  EXPECT_LT(strokeEndShown(*s.ring), 1);
  EXPECT_EQ(completions, 0);
  clock.advance(0.125s);
  // After the full 0.25 s the animation has stopped and the group's count has reached zero.
  EXPECT_EQ(completions, 1);
  EXPECT_DOUBLE_EQ(strokeEndShown(*s.ring), 1);
}

TEST(TransactionTest, DisabledActionsChangeAtOnceAndCompletionStillRunsLater) {
  fnd::useManualClock();
  ShapeInTree s;
  int completions = 0;
  Transaction::begin();
  Transaction::setDisableActions(true);
  Transaction::setCompletionBlock([&] { ++completions; });
  s.ring->setStrokeEnd(0.5);
  s.ring->setPosition({10, 10});
  Transaction::commit();
  EXPECT_FALSE(s.ring->hasRunningAnimations());
  EXPECT_DOUBLE_EQ(strokeEndShown(*s.ring), 0.5);
  EXPECT_EQ(completions, 0);
  // No animation was added, but the completion is still posted asynchronously, so it appears only
  // once the main run loop drains.
  fnd::RunLoop::main().runUntilIdle();
  EXPECT_EQ(completions, 1);
}

TEST(TransactionTest, DurationAppliesToImplicitAnimationsAndNestedSettingsInherit) {
  auto& clock = fnd::useManualClock();
  ShapeInTree s;
  Transaction::begin();
  Transaction::setAnimationDuration(1s);
  Transaction::setAnimationTimingFunction(TimingFunction::linear());
  // The inner level sets nothing, so the lookup finds the outer 1 s and linear timing. Half a
  // second of a linear ramp from 0 to 1 shows 0.5.
  Transaction::begin();
  s.ring->setStrokeEnd(1);
  Transaction::commit();
  Transaction::commit();
  clock.advance(0.5s);
  EXPECT_NEAR(strokeEndShown(*s.ring), 0.5, 1e-9);
}

TEST(TransactionTest, LayersOutsideATreeDoNotAnimate) {
  fnd::useManualClock();
  auto alone = std::make_shared<ShapeLayer>();
  // No transaction is open and the layer has no superlayer.
  alone->setStrokeEnd(0.3);
  EXPECT_FALSE(alone->hasRunningAnimations());
}

}  // namespace
}  // namespace ui
