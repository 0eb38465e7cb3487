#include "fnd-testing/StepExecutor.h"

#include <gtest/gtest.h>

#include <string>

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

}  // namespace
