#include "fnd/DispatchQueue.h"

#include <algorithm>
#include <atomic>
#include <future>

namespace fnd {
namespace {

// Work queued or running on any queue of the process; what the exit waits on.
struct ProcessWork {
  std::atomic<std::size_t> count{0};
  std::mutex mutex;
  std::condition_variable none;

  void added() { ++count; }
  void ended() {
    if (--count != 0) return;
    // Through the mutex, so a waiter that has just seen work left is already waiting.
    { std::lock_guard<std::mutex> lock(mutex); }
    none.notify_all();
  }
  void waitForNone() {
    std::unique_lock<std::mutex> lock(mutex);
    none.wait(lock, [this] { return count == 0; });
  }
};

ProcessWork& processWork() {
  // Never destroyed: queues that are statics run their last work while the process exits.
  static auto* work = new ProcessWork();
  return *work;
}

// The main thread's own: C++ ends the exiting thread's thread_local objects before any static
// object or exit handler, so its end waits for the queues' work while all of that still stands.
struct ExitWait {
  ~ExitWait() { processWork().waitForNone(); }
};
thread_local ExitWait exitWait;
// Made as the program starts, on the main thread.
[[maybe_unused]] const ExitWait* const mainThreadExitWait = &exitWait;

}  // namespace

DispatchQueue::DispatchQueue(std::string label, unsigned workers) : label_(std::move(label)) {
  workers = std::max(1u, workers);
  for (unsigned i = 0; i < workers; ++i) workers_.emplace_back([this] { workerLoop(); });
}

DispatchQueue::~DispatchQueue() {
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

DispatchQueue& globalQueue() {
  // Never destroyed: another thread may hand it work while the process exits.
  static DispatchQueue* queue =
      new DispatchQueue("global", std::max(2u, std::thread::hardware_concurrency()));
  return *queue;
}

}  // namespace fnd
