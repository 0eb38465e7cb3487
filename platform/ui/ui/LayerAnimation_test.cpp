/*
 * Drives layers on a manual clock and checks what presentationLayer shows as animations run,
 * repeat, fill and stop. It also checks when delegates and stop blocks hear of the stop, and a
 * last test checks the timing curves' ends and shape.
 */
#include "ui/LayerAnimation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "fnd/RunLoop.h"
#include "ui/Layer.h"

namespace ui {
namespace {

using namespace std::chrono_literals;

// Reads a numeric key path from the layer's presentation copy, which is what shows at the clock's
// current time.
double presented(const Layer& l, const std::string& key) {
  return std::get<double>(*l.presentationLayer()->valueForKeyPath(key));
}

// Counts start callbacks and records each stop's finished flag in order.
class StopLog : public AnimationDelegate {
 public:
  std::vector<bool> stops;
  int starts = 0;
  void animationDidStart(LayerAnimation&) override { ++starts; }
  void animationDidStop(LayerAnimation&, bool finished) override { stops.push_back(finished); }
};

TEST(LayerAnimationTest, BasicAnimationMovesThePresentationOnTheClock) {
  auto& clock = fnd::useManualClock();
  auto layer = std::make_shared<Layer>();
  layer->setOpacity(0.2);
  auto a = BasicAnimation::withKeyPath("opacity");
  a->setFromValue(1.0);
  a->setToValue(0.0);
  a->setDuration(1s);
  auto log = std::make_shared<StopLog>();
  a->setDelegate(log);
  layer->addAnimation(a, "fade");

  EXPECT_DOUBLE_EQ(layer->opacity(), 0.2);  // the model is untouched
  // At time 0 the from value shows; after 0.25 s of a 1 s linear fade from 1 to 0, the value is
  // 0.75.
  EXPECT_DOUBLE_EQ(presented(*layer, "opacity"), 1.0);
  clock.advance(0.25s);
  EXPECT_DOUBLE_EQ(presented(*layer, "opacity"), 0.75);
  EXPECT_EQ(log->starts, 1);
  clock.advance(0.5s);
  EXPECT_DOUBLE_EQ(presented(*layer, "opacity"), 0.25);
  EXPECT_TRUE(log->stops.empty());
  // At 1 s the animation ends, is removed and reports a finished stop. With no fill, the model
  // value 0.2 shows again.
  clock.advance(0.25s);
  EXPECT_EQ(log->stops, std::vector<bool>{true});
  EXPECT_EQ(layer->animationForKey("fade"), nullptr);
  EXPECT_DOUBLE_EQ(presented(*layer, "opacity"), 0.2);
}

TEST(LayerAnimationTest, ShakeRepeatsWithAutoreverseFromTheCurrentValue) {
  auto& clock = fnd::useManualClock();
  auto layer = std::make_shared<Layer>();
  auto shake = BasicAnimation::withKeyPath("transform.translation.x");
  shake->setToValue(10.0);
  shake->setDuration(0.1s);
  shake->setAutoreverses(true);
  shake->setRepeatCount(3);
  EXPECT_DOUBLE_EQ(shake->activeDuration().count(), 0.6);
  bool stopped = false;
  shake->setStopBlock([&](bool finished) { stopped = finished; });
  layer->addAnimation(shake, "transform.translation.x");
  // (time, expected x)
  const std::pair<double, double> samples[] = {{0.05, 5}, {0.1, 10}, {0.15, 5}, {0.25, 5}, {0.3, 10}, {0.45, 5}};
  // Each cycle is 0.2 s (0.1 out, 0.1 back) from the model value 0 to 10. At 0.25 the local time
  // is 0.05, giving 5; at 0.3 it is 0.1, the peak, giving 10.
  double t = 0;
  for (auto [at, x] : samples) {
    clock.advance(fnd::Seconds(at - t));
    t = at;
    EXPECT_NEAR(presented(*layer, "transform.translation.x"), x, 1e-9) << at;
  }
  EXPECT_FALSE(stopped);
  // At 0.65 s the 0.6 s active time is over: the stop block sees true and the model value 0 shows
  // again.
  clock.advance(0.2s);
  EXPECT_TRUE(stopped);
  EXPECT_NEAR(presented(*layer, "transform.translation.x"), 0, 1e-9);
}

TEST(LayerAnimationTest, KeyframesFollowKeyTimes) {
  auto& clock = fnd::useManualClock();
  auto layer = std::make_shared<Layer>();
  auto k = KeyframeAnimation::withKeyPath("position.x");
  k->setValues({0.0, 100.0, 50.0});
  k->setKeyTimes({0, 0.8, 1});
  k->setDuration(1s);
  layer->addAnimation(k, "k");
  clock.advance(0.4s);
  EXPECT_NEAR(presented(*layer, "position.x"), 50, 1e-9);
  clock.advance(0.5s);
  EXPECT_NEAR(presented(*layer, "position.x"), 75, 1e-9);
}

TEST(LayerAnimationTest, RemovalStopsUnfinishedButNeverInsideTheCall) {
  fnd::useManualClock();
  auto layer = std::make_shared<Layer>();
  auto log = std::make_shared<StopLog>();
  auto a = BasicAnimation::withKeyPath("opacity");
  a->setToValue(0.0);
  a->setDelegate(log);
  // The same object is added three times, and each add takes a copy that shares the delegate.
  // Re-adding "a" stops the first copy and removing "b" stops the second, both unfinished.
  layer->addAnimation(a, "a");
  layer->addAnimation(a, "b");
  layer->addAnimation(a, "a");  // replaces the first
  layer->removeAnimation("b");
  EXPECT_TRUE(log->stops.empty());
  // The two stops arrive only when the main queue runs.
  fnd::RunLoop::main().runUntilIdle();
  EXPECT_EQ(log->stops, (std::vector<bool>{false, false}));
  EXPECT_EQ(layer->animationKeys(), std::vector<std::string>{"a"});
}

TEST(LayerAnimationTest, KeptAnimationFillsForwards) {
  auto& clock = fnd::useManualClock();
  auto layer = std::make_shared<Layer>();
  auto a = BasicAnimation::withKeyPath("transform.rotation.z");
  a->setToValue(1.0);
  a->setDuration(1s);
  a->setRemovedOnCompletion(false);
  a->setFillMode(FillMode::Forwards);
  layer->addAnimation(a, "turn");
  // Past the end, a forwards fill with a whole cycle count rests at progress 1, and the kept
  // animation stays listed.
  clock.advance(2s);
  EXPECT_NEAR(presented(*layer, "transform.rotation.z"), 1.0, 1e-9);
  EXPECT_NE(layer->animationForKey("turn"), nullptr);
}

TEST(LayerAnimationTest, InfiniteRepeatNeverStops) {
  auto& clock = fnd::useManualClock();
  auto layer = std::make_shared<Layer>();
  auto spin = BasicAnimation::withKeyPath("transform.rotation.z");
  spin->setFromValue(0.0);
  spin->setToValue(2.0);
  spin->setDuration(1s);
  spin->setRepeatCount(std::numeric_limits<double>::infinity());
  layer->addAnimation(spin, "spin");
  // At 100.5 s a 1 s cycle is half done, which is halfway from 0 to 2.
  clock.advance(100.5s);
  EXPECT_NEAR(presented(*layer, "transform.rotation.z"), 1.0, 1e-9);
  EXPECT_TRUE(layer->hasRunningAnimations());
}

TEST(TimingFunctionTest, CurvesKeepTheirEndsAndShape) {
  for (auto f : {TimingFunction::linear(), TimingFunction::easeIn(), TimingFunction::easeOut(),
                 TimingFunction::easeInEaseOut(), TimingFunction::defaultFunction()}) {
    EXPECT_NEAR(f.evaluate(0), 0, 1e-6);
    EXPECT_NEAR(f.evaluate(1), 1, 1e-6);
  }
  EXPECT_DOUBLE_EQ(TimingFunction::linear().evaluate(0.3), 0.3);
  // Ease-in lags linear early on, ease-out leads it, and ease-in-ease-out is symmetric about the
  // middle.
  EXPECT_LT(TimingFunction::easeIn().evaluate(0.3), 0.3);
  EXPECT_GT(TimingFunction::easeOut().evaluate(0.3), 0.3);
  EXPECT_NEAR(TimingFunction::easeInEaseOut().evaluate(0.5), 0.5, 1e-6);
}

}  // namespace
}  // namespace ui
