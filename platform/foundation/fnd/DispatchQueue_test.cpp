#include "fnd/DispatchQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>

namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

// Idle means nothing running and nothing waiting: two blocks held by a gate on both workers
// and a third queued behind them keep the queue busy until the gate opens.
TEST(DispatchQueueTest, WaitUntilIdleReturnsOnceRunningAndQueuedWorkHasEnded) {
  fnd::DispatchQueue queue("test", 2);
  std::promise<void> gate;
  std::shared_future<void> opened = gate.get_future().share();
  std::atomic<int> started{0};
  std::atomic<int> ended{0};
  for (int i = 0; i < 3; ++i) {
    queue.async([&, opened] {
      ++started;
      opened.wait();
      ++ended;
    });
  }
  while (started < 2) std::this_thread::yield();
  EXPECT_FALSE(queue.waitUntilIdle(milliseconds(20)));
  EXPECT_EQ(ended, 0);

  gate.set_value();
  ASSERT_TRUE(queue.waitUntilIdle(seconds(30)));
  EXPECT_EQ(started, 3);
  EXPECT_EQ(ended, 3);
  EXPECT_TRUE(queue.waitUntilIdle(milliseconds(0)));
}

}  // namespace
