#pragma once
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>

#include "fnd/DispatchQueue.h"

namespace fnd::testing {

// Takes the work of a dispatch queue while it lives and runs it only when the test says,
// on the test's thread: replies, main-queue blocks and background work then interleave in
// the order the test sets. The queue gets its workers back when this goes.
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
  DispatchQueue& queue_;
  mutable std::mutex mutex_;
  std::deque<std::function<void()>> work_;
};

}  // namespace fnd::testing
