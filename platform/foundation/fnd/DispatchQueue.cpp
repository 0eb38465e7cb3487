#include "fnd/DispatchQueue.h"

#include <stdio.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <optional>

#include "fnd/Log.h"

namespace fnd {
namespace {

// Work queued or running on any queue of the process, and the queues: what the exit waits on.
struct ProcessWork {
  std::atomic<std::size_t> count{0};
  std::atomic<std::chrono::milliseconds::rep> exitWaitLimit{DispatchQueue::kExitWaitLimit.count()};
  std::mutex mutex;
  std::condition_variable none;
  std::vector<const DispatchQueue*> queues;  // under mutex
  // Set by the first beginExit(): when the exit's wait ends at the latest, and the bound then.
  std::optional<std::chrono::steady_clock::time_point> exitDeadline;  // under mutex
  std::chrono::milliseconds exitBound{0};                              // under mutex

  void added() { ++count; }
  void ended() {
    if (--count != 0) return;
    // Through the mutex, so a waiter that has just seen work left is already waiting.
    { std::lock_guard<std::mutex> lock(mutex); }
    none.notify_all();
  }
  bool waitForNone(std::chrono::steady_clock::time_point deadline) {
    std::unique_lock<std::mutex> lock(mutex);
    return none.wait_until(lock, deadline, [this] { return count == 0; });
  }
  std::chrono::milliseconds bound() {
    std::lock_guard<std::mutex> lock(mutex);
    return exitBound;
  }
  // "1 on \"global\", 2 on \"webimage.cache\"".
  std::string unfinished() {
    std::lock_guard<std::mutex> lock(mutex);
    std::string text;
    for (const DispatchQueue* queue : queues) {
      const std::size_t work = queue->unfinishedWork();
      if (work == 0) continue;
      if (!text.empty()) text += ", ";
      text += std::to_string(work) + " on \"" + queue->label() + "\"";
    }
    return text;
  }
};

ProcessWork& processWork() {
  // Never destroyed: queues that are statics run their last work while the process exits.
  static auto* work = new ProcessWork();
  return *work;
}

// Flushes `stream` unless another thread holds it: one blocked in a write (or a read, for
// stdin's lock) would hold the end up for good.
void flushIfFree(std::FILE* stream) {
  if (::ftrylockfile(stream) != 0) return;
  std::fflush(stream);
  ::funlockfile(stream);
}

// The main thread's own: C++ ends the exiting thread's thread_local objects before any static
// object or exit handler, so its end waits for the queues' work while all of that still stands.
struct ExitWait {
  ~ExitWait() {
    ProcessWork& work = processWork();
    if (work.waitForNone(DispatchQueue::beginExit())) return;
    logWithin("the end's bound of " + std::to_string(work.bound().count()) +
                  " ms has passed with the queues' work still unfinished (" + work.unfinished() +
                  "); ending without the exit's clean-ups",
              DispatchQueue::kExitLineLimit, [] {
                flushIfFree(stdout);
                flushIfFree(stderr);
              });
    std::_Exit(1);
  }
};
thread_local ExitWait exitWait;
// Made as the program starts, on the main thread.
[[maybe_unused]] const ExitWait* const mainThreadExitWait = &exitWait;

}  // namespace

std::chrono::milliseconds DispatchQueue::exitWaitLimit() {
  return std::chrono::milliseconds(processWork().exitWaitLimit.load());
}

void DispatchQueue::setExitWaitLimit(std::chrono::milliseconds limit) {
  processWork().exitWaitLimit = limit.count();
}

std::chrono::steady_clock::time_point DispatchQueue::beginExit() {
  ProcessWork& work = processWork();
  std::lock_guard<std::mutex> lock(work.mutex);
  if (!work.exitDeadline) {
    work.exitBound = exitWaitLimit();
    work.exitDeadline = std::chrono::steady_clock::now() + work.exitBound;
  }
  return *work.exitDeadline;
}

DispatchQueue::DispatchQueue(std::string label, unsigned workers) : label_(std::move(label)) {
  workers = std::max(1u, workers);
  for (unsigned i = 0; i < workers; ++i) workers_.emplace_back([this] { workerLoop(); });
  ProcessWork& work = processWork();
  std::lock_guard<std::mutex> lock(work.mutex);
  work.queues.push_back(this);
}

DispatchQueue::~DispatchQueue() {
  {
    ProcessWork& work = processWork();
    std::lock_guard<std::mutex> lock(work.mutex);
    std::erase(work.queues, this);
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (auto& t : workers_) t.join();
}

void DispatchQueue::async(std::function<void()> work) {
  Executor executor;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (executor_) {
      executor = executor_;
    } else {
      processWork().added();
      work_.push_back(std::move(work));
    }
  }
  if (executor) {
    executor(std::move(work));
    return;
  }
  wake_.notify_one();
}

void DispatchQueue::setExecutor(Executor executor) {
  std::lock_guard<std::mutex> lock(mutex_);
  executor_ = std::move(executor);
}

void DispatchQueue::sync(const std::function<void()>& work) {
  std::promise<void> done;
  async([&] {
    work();
    done.set_value();
  });
  done.get_future().wait();
}

void DispatchQueue::workerLoop() {
  for (;;) {
    std::function<void()> next;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      wake_.wait(lock, [&] { return stopping_ || !work_.empty(); });
      if (work_.empty()) return;  // stopping, and nothing left to run
      next = std::move(work_.front());
      work_.pop_front();
      ++running_;
    }
    next();
    next = nullptr;  // what the work captured goes with it, before the queue counts it done
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (--running_ == 0 && work_.empty()) idle_.notify_all();
    }
    processWork().ended();
  }
}

bool DispatchQueue::waitUntilIdle(std::chrono::milliseconds limit) {
  std::unique_lock<std::mutex> lock(mutex_);
  return idle_.wait_for(lock, limit, [&] { return running_ == 0 && work_.empty(); });
}

std::size_t DispatchQueue::unfinishedWork() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return running_ + work_.size();
}

DispatchQueue& globalQueue() {
  // Never destroyed: another thread may hand it work while the process exits.
  static DispatchQueue* queue =
      new DispatchQueue("global", std::max(2u, std::thread::hardware_concurrency()));
  return *queue;
}

}  // namespace fnd
