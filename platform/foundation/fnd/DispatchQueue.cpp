#include "fnd/DispatchQueue.h"

#include <algorithm>
#include <future>

namespace fnd {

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
    std::lock_guard<std::mutex> lock(mutex_);
    if (--running_ == 0 && work_.empty()) idle_.notify_all();
  }
}

bool DispatchQueue::waitUntilIdle(std::chrono::milliseconds limit) {
  std::unique_lock<std::mutex> lock(mutex_);
  return idle_.wait_for(lock, limit, [&] { return running_ == 0 && work_.empty(); });
}

DispatchQueue& globalQueue() {
  // Never destroyed: work may still be queued when the process exits.
  static DispatchQueue* queue =
      new DispatchQueue("global", std::max(2u, std::thread::hardware_concurrency()));
  return *queue;
}

}  // namespace fnd
