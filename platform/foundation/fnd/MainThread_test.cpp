/*
 * Checks that FND_ASSERT_MAIN_THREAD lets a main-thread call through, and that in builds keeping
 * the check a worker thread's call dies with the caller's name.
 */
#include "fnd/MainThread.h"

#include <gtest/gtest.h>

#include <thread>

namespace fnd {
namespace {

int mainThreadOnlyCounter = 0;

void bumpOnMainThreadOnly() {
  FND_ASSERT_MAIN_THREAD();
  ++mainThreadOnlyCounter;
}

TEST(MainThreadTest, RunsOnTheMainThread) {
  const int before = mainThreadOnlyCounter;
  bumpOnMainThreadOnly();
  EXPECT_EQ(mainThreadOnlyCounter, before + 1);
  EXPECT_TRUE(isMainThread());
  bool workerIsMain = true;
  // A freshly started thread must not count as the main thread.
  std::thread([&] { workerIsMain = isMainThread(); }).join();
  EXPECT_FALSE(workerIsMain);
}

TEST(MainThreadDeathTest, StopsWithTheCallersNameOnAnotherThread) {
#if !QUILLOR_MAIN_THREAD_CHECK
  GTEST_SKIP() << "this build leaves the check out";
#endif
  // The threadsafe style starts the death-test child afresh, so the child begins with no other
  // threads running.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(std::thread(bumpOnMainThreadOnly).join(),
               "void fnd::.*bumpOnMainThreadOnly\\(\\) ran off the main thread; only the main thread may call it");
}

}  // namespace
}  // namespace fnd
