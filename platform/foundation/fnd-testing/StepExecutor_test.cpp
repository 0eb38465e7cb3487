#include "fnd-testing/StepExecutor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "fnd/RunLoop.h"

namespace {

TEST(StepExecutorTest, HoldsTheQueuesWorkUntilToldAndGivesTheQueueBack) {
  fnd::DispatchQueue queue("step", 1);
  std::string order;
  {
    fnd::testing::StepExecutor steps(queue);
    queue.async([&] { order += "a"; });
    queue.async([&] { order += "b"; queue.async([&] { order += "c"; }); });
    queue.async([&] { order += "d"; });
    EXPECT_EQ(steps.pending(), 3u);
    EXPECT_EQ(order, "");
    EXPECT_TRUE(steps.runLast());
    EXPECT_EQ(order, "d");
    steps.runAll();
    EXPECT_EQ(order, "dabc");
    EXPECT_FALSE(steps.runNext());
  }
  queue.sync([&] { order += "e"; });
  EXPECT_EQ(order, "dabce");
}

// Another thread (a reply's parse, say) may be handing work to the executor as the test ends:
// that work reaches neither the executor gone nor, later, anyone who would run it for that
// test. Nothing of it is kept once the main queue has let it go.
TEST(StepExecutorTest, WorkHandedToItAsItGoesNeitherReachesItNorStays) {
  auto token = std::make_shared<int>(0);
  fnd::DispatchQueue queue("step", 1);
  std::atomic<bool> posted = false;
  std::thread poster([&queue, &posted, token] {
    for (int i = 0; i < 100000; ++i) queue.async([token] {});
    posted = true;
  });
  while (!posted) {
    auto steps = std::make_unique<fnd::testing::StepExecutor>(queue);
    steps.reset();
  }
  poster.join();
  ASSERT_TRUE(queue.waitUntilIdle(std::chrono::seconds(30)));
  fnd::RunLoop::main().runUntilIdle();
  EXPECT_EQ(token.use_count(), 1);
}

}  // namespace
