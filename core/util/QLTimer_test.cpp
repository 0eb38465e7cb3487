/*
 * Drives QLTimer with a manual clock: a released target ending a repeating timer, firing and
 * invalidation, both selector forms, and a timer that ticks only once added to the run loop.
 */
#include "core/util/QLTimer.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace {

using namespace std::chrono_literals;

class QLTimerTarget {
 public:
  void tick() { ++ticks; }
  void tickWithTimer(fnd::Timer& timer) { infos.push_back(timer.userInfo()); }
  int ticks = 0;
  std::vector<fnd::Json> infos;
};

class QLTimerTest : public ::testing::Test {
 protected:
  fnd::ManualClock& clock = fnd::useManualClock();
};

TEST_F(QLTimerTest, AReleasedTargetEndsARepeatingTimerAtItsNextTick) {
  auto target = std::make_shared<QLTimerTarget>();
  auto timer = QLTimer::scheduledTimerWithTimeInterval(1s, target, &QLTimerTarget::tick, {}, true);
  std::weak_ptr<QLTimer> weakTimer = timer;
  timer = nullptr;
  // With a 1s interval, advancing 2.5s gives ticks at 1s and 2s, so two; dropping the handle does
  // not free the timer, which the scheduled inner timer keeps.
  clock.advance(2500ms);
  EXPECT_EQ(target->ticks, 2);
  EXPECT_FALSE(weakTimer.expired());

  std::weak_ptr<QLTimerTarget> weakTarget = target;
  target = nullptr;
  EXPECT_TRUE(weakTarget.expired());
  // The next tick finds the target gone and drops the inner timer, which frees the last hold on
  // the QLTimer.
  clock.advance(1s);
  EXPECT_TRUE(weakTimer.expired());
}

TEST_F(QLTimerTest, FireTicksOnceAtOnce) {
  auto target = std::make_shared<QLTimerTarget>();
  auto timer = QLTimer::scheduledTimerWithTimeInterval(1s, target, &QLTimerTarget::tick, {}, true);
  timer->fire();
  EXPECT_EQ(target->ticks, 1);
  EXPECT_TRUE(timer->isValid());
  timer->invalidate();
  clock.advance(3s);
  EXPECT_EQ(target->ticks, 1);
  EXPECT_FALSE(timer->isValid());
  EXPECT_NE(timer->innerTimer(), nullptr);
  timer->finallyInvalidate();
  EXPECT_EQ(timer->innerTimer(), nullptr);
}

TEST_F(QLTimerTest, SelectorsWithAndWithoutTheInnerTimer) {
  auto target = std::make_shared<QLTimerTarget>();
  auto plain = QLTimer::scheduledTimerWithTimeInterval(1s, target, &QLTimerTarget::tick, {}, false);
  auto withTimer = QLTimer::scheduledTimerWithTimeInterval(1s, target, &QLTimerTarget::tickWithTimer,
                                                           fnd::Json{{"countdown", 60}}, true);
  EXPECT_EQ(withTimer->userInfo(), (fnd::Json{{"countdown", 60}}));
  EXPECT_EQ(withTimer->timeInterval(), 1s);
  // The non-repeating timer reads a zero interval, as its inner timer reports it.
  EXPECT_EQ(plain->timeInterval(), 0s);
  // Over 2s the one-shot timer ticks once and turns invalid, while the repeating one ticks twice,
  // each time with its user info.
  clock.advance(2s);
  EXPECT_EQ(target->ticks, 1);
  EXPECT_FALSE(plain->isValid());
  EXPECT_EQ(target->infos, (std::vector<fnd::Json>{{{"countdown", 60}}, {{"countdown", 60}}}));
}

TEST_F(QLTimerTest, AnUnscheduledTimerWaitsForTheRunLoop) {
  auto target = std::make_shared<QLTimerTarget>();
  auto timer = QLTimer::initWithFireDate(clock.now() + 5s, 1s, target, &QLTimerTarget::tick, {}, true);
  clock.advance(10s);
  // Unscheduled, the timer does not tick even long after its fire date.
  EXPECT_EQ(target->ticks, 0);
  timer->addToRunloop();
  clock.advance(500ms);
  EXPECT_EQ(target->ticks, 1);
  EXPECT_EQ(timer->fireDate(), clock.now() + 500ms);
}

}  // namespace
