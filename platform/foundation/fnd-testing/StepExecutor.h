#pragma once
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

#include "fnd/DispatchQueue.h"

namespace fnd::testing {

// Takes the work of a dispatch queue while it lives and runs it only when the test says,
// on the test's thread: replies, main-queue blocks and background work then interleave in
// the order the test sets. The queue gets its workers back when this goes; the work it held
// goes with it, and so does work another thread was handing it as it went (the test's, run
// by nobody), let go on the main queue.
class StepExecutor {
 public:
  explicit StepExecutor(DispatchQueue& queue);
  ~StepExecutor();
  StepExecutor(const StepExecutor&) = delete;
  StepExecutor& operator=(const StepExecutor&) = delete;

  std::size_t pending() const;
  // Runs the oldest waiting work; false when there is none.
  bool runNext();
  // Runs the newest waiting work (a later request overtaking an earlier one).
  bool runLast();
  // Runs waiting work, including what it queues, until none is left.
  void runAll();

 private:
  // Shared with the queue's executor, which another thread may still be calling when this
  // goes.
  struct Held {
    std::mutex mutex;
    std::deque<std::function<void()>> work;
    bool taking = true;
  };

  DispatchQueue& queue_;
  std::shared_ptr<Held> held_ = std::make_shared<Held>();
};

}  // namespace fnd::testing
