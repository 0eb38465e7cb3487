#include "fnd/RunLoop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "fnd/DispatchQueue.h"

namespace fnd {
namespace {

using namespace std::chrono_literals;

class RunLoopTest : public ::testing::Test {
 protected:
  void SetUp() override { clock = &useManualClock(); }
  ManualClock* clock = nullptr;
  std::vector<std::string> log;
};

TEST_F(RunLoopTest, DelayedWorkRunsInDueOrderIncludingWorkScheduledByWork) {
  mainQueue().after(2s, [&] { log.push_back("b@2"); });
  mainQueue().after(1s, [&] {
    log.push_back("a@1");
    mainQueue().after(0.5s, [&] { log.push_back("c@1.5"); });
    mainQueue().async([&] { log.push_back("async@1"); });
  });
  mainQueue().after(3s, [&] { log.push_back("d@3"); });

  clock->advance(2.5s);
  EXPECT_EQ(log, (std::vector<std::string>{"a@1", "async@1", "c@1.5", "b@2"}));
  EXPECT_DOUBLE_EQ(clock->now().count(), 2.5);

  clock->advance(0.5s);
  EXPECT_EQ(log.back(), "d@3");
}

TEST_F(RunLoopTest, WorkSeesTheClockAtItsDueTime) {
  std::vector<double> seen;
  for (double d : {0.3, 0.1, 0.2}) {
    mainQueue().after(Seconds(d), [&] { seen.push_back(Clock::current().now().count()); });
  }
  clock->advance(1s);
  EXPECT_EQ(seen, (std::vector<double>{0.1, 0.2, 0.3}));
}

TEST_F(RunLoopTest, CancelledWorkNeverRuns) {
  auto token = mainQueue().after(1s, [&] { log.push_back("cancelled"); });
  mainQueue().after(1s, [&] { log.push_back("kept"); });
  token->cancel();
  clock->advance(5s);
  EXPECT_EQ(log, std::vector<std::string>{"kept"});
}

TEST_F(RunLoopTest, AsyncWorkWaitsForTheLoopAndKeepsPostingOrder) {
  mainQueue().async([&] { log.push_back("1"); });
  mainQueue().async([&] { log.push_back("2"); });
  EXPECT_TRUE(log.empty());
  RunLoop::main().runUntilIdle();
  EXPECT_EQ(log, (std::vector<std::string>{"1", "2"}));
}

TEST_F(RunLoopTest, RunUntilWaitsForWorkPostedFromOtherThreads) {
  std::atomic<bool> done{false};
  bool ranOnMain = false;
  globalQueue().async([&] {
    mainQueue().async([&] {
      ranOnMain = isMainThread();
      done = true;
    });
  });
  EXPECT_TRUE(RunLoop::main().runUntil([&] { return done.load(); }, 5s));
  EXPECT_TRUE(ranOnMain);
}

// Work that another thread posts after the loop's last pass, while it decides to wait, must end
// that wait: each turn of the predicate posts the next block from a thread it has joined, so every
// block lands in that moment. A loop that overlooks it sleeps to the limit and gives up there.
TEST_F(RunLoopTest, WorkPostedJustBeforeTheLoopWaitsEndsTheWait) {
  int posted = 0;
  int ran = 0;
  auto postFromAnotherThread = [&] {
    ++posted;
    std::thread([&] { mainQueue().async([&] { ++ran; }); }).join();
  };
  EXPECT_TRUE(RunLoop::main().runUntil(
      [&] {
        if (ran == 2) return true;
        if (posted == ran) postFromAnotherThread();
        return false;
      },
      30s));
  EXPECT_EQ(ran, 2);
}

// Every test of a process installs a fresh manual clock at zero while late work of the test
// before may still be on the loop: what was due stays due, what was delayed keeps what was left.
TEST_F(RunLoopTest, WorkPendingWhenAClockIsInstalledKeepsWhatWasLeftOfItsDelay) {
  clock->advance(5s);
  mainQueue().async([&] { log.push_back("due"); });
  mainQueue().after(2s, [&] { log.push_back("after 2 s"); });

  ManualClock& fresh = useManualClock();
  RunLoop::main().runUntilIdle();
  EXPECT_EQ(log, std::vector<std::string>{"due"});
  fresh.advance(1.5s);
  EXPECT_EQ(log, std::vector<std::string>{"due"});
  fresh.advance(0.5s);
  EXPECT_EQ(log, (std::vector<std::string>{"due", "after 2 s"}));
}

TEST_F(RunLoopTest, RunUntilGivesUpAfterItsLimit) {
  EXPECT_FALSE(RunLoop::main().runUntil([] { return false; }, 10ms));
}

TEST_F(RunLoopTest, IdleWorkWaitsUntilTheLoopWouldWait) {
  RunLoop::main().postWhenIdle([&] { log.push_back("idle"); });
  mainQueue().async([&] { log.push_back("async"); });
  mainQueue().after(5s, [&] { log.push_back("later@5"); });

  // Running what is due, and moving the clock, never wait.
  RunLoop::main().runUntilIdle();
  clock->advance(1s);
  EXPECT_EQ(log, (std::vector<std::string>{"async"}));

  // Work due later on the clock does not keep the loop from being idle now.
  EXPECT_TRUE(RunLoop::main().runUntil([&] { return log.size() == 2; }, 5s));
  EXPECT_EQ(log, (std::vector<std::string>{"async", "idle"}));
  clock->advance(4s);
  EXPECT_EQ(log, (std::vector<std::string>{"async", "idle", "later@5"}));
}

TEST_F(RunLoopTest, OneIdleBlockAMomentAndWhatFallsDueGoesFirst) {
  RunLoop::main().postWhenIdle([&] {
    log.push_back("idle 1");
    mainQueue().async([&] { log.push_back("posted by idle 1"); });
    RunLoop::main().postWhenIdle([&] { log.push_back("idle 3"); });
  });
  RunLoop::main().postWhenIdle([&] { log.push_back("idle 2"); });
  EXPECT_TRUE(RunLoop::main().runUntil([&] { return log.size() == 4; }, 5s));
  EXPECT_EQ(log, (std::vector<std::string>{"idle 1", "posted by idle 1", "idle 2", "idle 3"}));
  // Each ran once: a later idle block finds none of them again.
  RunLoop::main().postWhenIdle([&] { log.push_back("idle 4"); });
  EXPECT_TRUE(RunLoop::main().runUntil([&] { return log.size() == 5; }, 5s));
  EXPECT_EQ(log.back(), "idle 4");
}

TEST(SerialQueueTest, RunsWorkOneAtATimeInOrder) {
  SerialQueue queue("test.serial");
  std::vector<int> order;
  for (int i = 0; i < 50; ++i) queue.async([&order, i] { order.push_back(i); });
  queue.sync([] {});
  ASSERT_EQ(order.size(), 50u);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(order[i], i);
}

}  // namespace
}  // namespace fnd
