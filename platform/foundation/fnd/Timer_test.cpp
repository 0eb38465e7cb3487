/*
 * Exercises Timer against the manual clock installed in SetUp: advancing that clock runs the main
 * queue's delayed calls, so the recorded tick times are exact. track() keeps every timer a test
 * makes so that TearDown can invalidate it; otherwise a scheduled timer stays alive through its
 * own self-reference and could fire into later tests. The cases cover ownership, phase,
 * self-invalidation, manual firing, setFireDate and interval clamping.
 */
#include "fnd/Timer.h"

#include <gtest/gtest.h>

#include <vector>

#include "fnd/RunLoop.h"

namespace fnd {
namespace {

using namespace std::chrono_literals;

class TimerTest : public ::testing::Test {
 protected:
  void SetUp() override { clock = &useManualClock(); }
  // Scheduled timers outlive the test's handles; stop them so none ticks into another test.
  void TearDown() override {
    for (auto& timer : timers) timer->invalidate();
  }

  std::shared_ptr<Timer> track(std::shared_ptr<Timer> timer) {
    timers.push_back(timer);
    return timer;
  }

  // Records the clock at every tick.
  Timer::Block recorder() {
    // Ticks are stored as plain seconds, so the expected lists can be written as numbers.
    return [this](Timer&) { ticks.push_back(clock->now().count()); };
  }

  ManualClock* clock = nullptr;
  std::vector<double> ticks;
  std::vector<std::shared_ptr<Timer>> timers;
};

TEST_F(TimerTest, RepeatingTimerFiresEveryIntervalUntilInvalidated) {
  auto timer = track(Timer::scheduled(1s, true, recorder(), {{"phone", "138"}}));
  EXPECT_EQ(timer->timeInterval(), 1s);
  EXPECT_EQ(timer->userInfo()["phone"], "138");
  // The clock reads 0 when the test starts, so the first fire date equals the interval.
  EXPECT_EQ(timer->fireDate(), 1s);

  clock->advance(3.5s);
  EXPECT_EQ(ticks, (std::vector<double>{1, 2, 3}));
  // After ticks at 1, 2 and 3, the next date is the last tick plus the interval.
  EXPECT_EQ(timer->fireDate(), 4s);

  timer->invalidate();
  EXPECT_FALSE(timer->isValid());
  clock->advance(5s);
  EXPECT_EQ(ticks.size(), 3u);
}

TEST_F(TimerTest, RepeatsKeepTheirPhaseWhenFiredByHand) {
  auto timer = track(Timer::scheduled(1s, true, recorder()));
  clock->advance(0.4s);
  // The manual fire at 0.4 does not move the 1 s phase, so the scheduled ticks still come at 1 and
  // 2 before the clock reaches 2.2.
  timer->fire();  // an extra tick that leaves the schedule alone
  clock->advance(1.8s);
  EXPECT_EQ(ticks, (std::vector<double>{0.4, 1, 2}));
}

TEST_F(TimerTest, BlockCanInvalidateItsOwnTimerWhichThenGoes) {
  int calls = 0;
  std::weak_ptr<Timer> weak;
  {
    auto timer = Timer::scheduled(1s, true, [&](Timer& t) {
      if (++calls == 3) t.invalidate();
    });
    weak = timer;
  }
  ASSERT_FALSE(weak.expired()) << "a scheduled timer stays alive without outside owners";
  clock->advance(10s);
  EXPECT_EQ(calls, 3);
  EXPECT_TRUE(weak.expired()) << "the run loop let go of the invalidated timer";
}

TEST_F(TimerTest, NonRepeatingTimerFiresOnceThenInvalidatesItself) {
  bool validDuringBlock = false;
  auto timer = track(Timer::scheduled(2s, false, [&](Timer& t) {
    validDuringBlock = t.isValid();
    ticks.push_back(clock->now().count());
  }));
  EXPECT_EQ(timer->timeInterval(), 0s);
  clock->advance(10s);
  EXPECT_EQ(ticks, (std::vector<double>{2}));
  EXPECT_TRUE(validDuringBlock);
  EXPECT_FALSE(timer->isValid());
}

TEST_F(TimerTest, FireOnANonRepeatingTimerRunsOnceAndCancelsTheSchedule) {
  auto timer = track(Timer::scheduled(2s, false, recorder()));
  timer->fire();
  // The manual fire invalidated the non-repeating timer and cancelled its pending call at 2 s, so
  // advancing the clock adds nothing, and the second fire is ignored.
  clock->advance(5s);
  EXPECT_EQ(ticks, (std::vector<double>{0}));
  timer->fire();
  EXPECT_EQ(ticks.size(), 1u);
}

TEST_F(TimerTest, InvalidationReleasesTheBlockAndItsCaptures) {
  auto owned = std::make_shared<int>(7);
  std::weak_ptr<int> weakOwned = owned;
  auto timer = track(Timer::scheduled(1s, true, [owned](Timer&) {}));
  owned.reset();
  EXPECT_FALSE(weakOwned.expired());
  timer->invalidate();
  EXPECT_TRUE(weakOwned.expired());
}

TEST_F(TimerTest, SetFireDateMovesTheNextTickAndThePhase) {
  auto timer = track(Timer::scheduled(1s, true, recorder()));
  clock->advance(1.2s);
  // The next tick moves to 4.2, and later repeats follow from there: 5.2 falls inside the advance,
  // and 6.2 lies past 5.7.
  timer->setFireDate(clock->now() + 3s);  // 4.2
  clock->advance(4.5s);                    // to 5.7
  ASSERT_EQ(ticks.size(), 3u);
  EXPECT_DOUBLE_EQ(ticks[0], 1);
  EXPECT_DOUBLE_EQ(ticks[1], 4.2);
  EXPECT_DOUBLE_EQ(ticks[2], 5.2);
}

TEST_F(TimerTest, BlockThatSetsTheFireDateChoosesTheNextTick) {
  auto timer = track(Timer::scheduled(1s, true, [&](Timer& t) {
    ticks.push_back(clock->now().count());
    // setFireDate bumps the generation, so due() keeps the date the block chose instead of adding
    // the interval. The ticks come at 1 and 6, and the block then moves the next one to 11, past
    // 7.
    t.setFireDate(clock->now() + 5s);
  }));
  clock->advance(7s);
  EXPECT_EQ(ticks, (std::vector<double>{1, 6}));
}

TEST_F(TimerTest, UnscheduledTimerWaitsUntilScheduled) {
  auto timer = track(Timer::make(1s, true, recorder()));
  clock->advance(0.5s);
  EXPECT_TRUE(ticks.empty());
  timer->schedule();
  clock->advance(2s);
  EXPECT_EQ(ticks, (std::vector<double>{1, 2}));
}

TEST_F(TimerTest, TimerWithAPastFireDateFiresAtOnceWhenScheduled) {
  clock->advance(3s);
  // Made at time 3 with a fire date of 1 and an interval of 2. Scheduling fires it at once (tick
  // at 3); due() then steps 1 to 3 to 5, since 3 is not past now, and the next tick comes at 5.
  auto timer = track(Timer::make(1s, 2s, true, recorder()));
  timer->schedule();
  RunLoop::main().runUntilIdle();
  clock->advance(2.5s);
  EXPECT_EQ(ticks, (std::vector<double>{3, 5}));  // next phase after 1 + 2k past now
}

TEST_F(TimerTest, ZeroIntervalIsClampedSoTheLoopAdvances) {
  auto timer = track(Timer::scheduled(0s, true, recorder()));
  EXPECT_DOUBLE_EQ(timer->timeInterval().count(), 0.0001);
  // 0.00105 s covers the ticks at 0.0001, 0.0002 and so on up to 0.001, which is ten ticks.
  clock->advance(0.00105s);
  EXPECT_EQ(ticks.size(), 10u);
  timer->invalidate();
}

}  // namespace
}  // namespace fnd
