#include "fnd/DispatchQueue.h"

#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <future>
#include <string>
#include <thread>

#include "fnd-testing/BlockedStandardError.h"
#include "fnd/RunLoop.h"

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

// Whether the thread `tid` of this process is asleep in a futex wait, as a thread waiting on a
// condition variable is.
bool sleepsInAFutexWait(pid_t tid) {
  std::ifstream call("/proc/self/task/" + std::to_string(tid) + "/syscall");
  long number = -1;
  return call >> number && number == SYS_futex;
}

// A library's exit handler (OpenSSL's freeing of its digests) stands for what work on the
// process's queues meets when the process exits under it. Work that has begun when the exit
// does ends first, and so does the work queued behind it; the handler tells if any ran on.
TEST(DispatchQueueDeathTest, TheExitWaitsForTheQueuesWorkBeforeItsHandlersRun) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        static std::atomic<bool> exitBegun{false};
        static std::atomic<bool> handlerRan{false};
        static std::atomic<int> ended{0};
        std::atexit([] {
          handlerRan = true;
          if (ended != 2) std::_Exit(3);
        });
        // Made after the queues' exit wait, so ended before it: as the exit begins.
        struct ExitBegins {
          ~ExitBegins() { exitBegun = true; }
        };
        static thread_local ExitBegins exitBegins;
        (void)&exitBegins;
        static std::atomic<bool> started{false};
        static const pid_t mainThread = ::gettid();
        fnd::globalQueue().async([] {
          started = true;
          while (!exitBegun) std::this_thread::yield();
          // Until an exit that does not wait has reached its handlers, or one that does is
          // asleep in its wait.
          while (!handlerRan && !sleepsInAFutexWait(mainThread)) std::this_thread::yield();
          ++ended;
          fnd::globalQueue().async([] { ++ended; });
        });
        while (!started) std::this_thread::yield();
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

// Work that never ends, as a picture's write to a file system that stopped answering or a
// wait for the main thread (which is exiting), holds the exit up only to its bound. Then the
// process ends with status 1 and the log names the queue with the work; what was written to
// the output streams is flushed, and no exit handler runs (it would end with status 3).
TEST(DispatchQueueDeathTest, PastItsBoundTheExitEndsWithoutItsHandlersNamingTheQueueWithWorkLeft) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  struct Case {
    const char* what;
    std::function<fnd::DispatchQueue&()> queue;
    std::function<void()> work;
    const char* logged;
  };
  const Case cases[] = {
      {"a write that never returns", [] () -> fnd::DispatchQueue& { return *new fnd::SerialQueue("album.save"); },
       [] { std::promise<void>().get_future().wait(); }, "1 on \"album.save\""},
      {"a wait for the main thread", [] () -> fnd::DispatchQueue& { return fnd::globalQueue(); },
       [] {
         std::promise<void> landed;
         fnd::mainQueue().async([&] { landed.set_value(); });
         landed.get_future().wait();
       },
       "1 on \"global\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EXIT(
        {
          fnd::DispatchQueue::setExitWaitLimit(milliseconds(50));
          std::atexit([] { std::_Exit(3); });
          std::setvbuf(stderr, nullptr, _IOFBF, 1 << 16);
          std::fputs("written before the exit\n", stderr);
          static std::atomic<bool> started{false};
          c.queue().async([&c] {
            started = true;
            c.work();
          });
          while (!started) std::this_thread::yield();
          std::exit(0);
        },
        ::testing::ExitedWithCode(1),
        std::string("written before the exit\n.*the end's bound of 50 ms has passed with the queues' work still "
                    "unfinished \\(") +
            c.logged + "\\); ending without the exit's clean-ups");
  }
}

// A worker blocked writing a log line, its standard error a pipe nobody reads, holds the log
// and the stream: the exit's own line cannot be written, and the end comes all the same, with
// status 1, within a moment of its bound. A hang would end as SIGALRM.
TEST(DispatchQueueDeathTest, TheExitEndsInItsBoundWhileAWorkerIsBlockedInALogLine) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        fnd::DispatchQueue::setExitWaitLimit(milliseconds(50));
        ::alarm(10);
        if (!qltest::blockStandardErrorInALogLine()) std::_Exit(4);
        std::exit(0);
      },
      ::testing::ExitedWithCode(1), "");
}

// The bound runs from the first beginExit(): an end that waited for work of its own first
// leaves the exit only what is left of the same bound.
TEST(DispatchQueueDeathTest, TheExitsBoundRunsFromTheBeginningOfTheEnd) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        fnd::DispatchQueue::setExitWaitLimit(milliseconds(100));
        const auto deadline = fnd::DispatchQueue::beginExit();
        if (fnd::DispatchQueue::beginExit() != deadline) std::_Exit(6);
        fnd::DispatchQueue::setExitWaitLimit(seconds(60));
        fnd::globalQueue().async([] { std::promise<void>().get_future().wait(); });
        // Were the bound counted anew, or by the limit set since, the exit would wait a minute.
        ::alarm(10);
        std::exit(0);
      },
      ::testing::ExitedWithCode(1), "the end's bound of 100 ms has passed");
}

}  // namespace
