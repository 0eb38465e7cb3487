/*
 * Swaps a DispatchQueue's executor for one that, while taking is set, stores each piece of work in
 * a shared deque that a test runs from either end, one step at a time.
 */
#include "fnd-testing/StepExecutor.h"

#include <utility>

#include "fnd/RunLoop.h"

namespace fnd::testing {

StepExecutor::StepExecutor(DispatchQueue& queue) : queue_(queue) {
  queue_.setExecutor([held = held_](std::function<void()> work) {
    {
      std::lock_guard lock(held->mutex);
      if (held->taking) {
        held->work.push_back(std::move(work));
        return;
      }
    }
    // What it holds may be the main thread's to let go (views, screens).
    mainQueue().async([gone = std::move(work)] {});
  });
}

StepExecutor::~StepExecutor() {
  // The executor is cleared first so nothing more arrives; the held work is destroyed after the
  // lock is released.
  queue_.setExecutor(nullptr);
  std::deque<std::function<void()>> dropped;
  {
    std::lock_guard lock(held_->mutex);
    held_->taking = false;
    dropped.swap(held_->work);
  }
}

std::size_t StepExecutor::pending() const {
  std::lock_guard lock(held_->mutex);
  return held_->work.size();
}

bool StepExecutor::runNext() {
  std::function<void()> next;
  {
    std::lock_guard lock(held_->mutex);
    if (held_->work.empty()) return false;
    next = std::move(held_->work.front());
    held_->work.pop_front();
  }
  // Run outside the lock, so work that queues more work can reach the executor again.
  next();
  return true;
}

bool StepExecutor::runLast() {
  std::function<void()> last;
  {
    std::lock_guard lock(held_->mutex);
    if (held_->work.empty()) return false;
    last = std::move(held_->work.back());
    held_->work.pop_back();
  }
  last();
  return true;
}

void StepExecutor::runAll() {
  // Also runs work queued by earlier steps.
  while (runNext()) {
  }
}

}  // namespace fnd::testing
