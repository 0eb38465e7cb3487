#include "fnd-testing/StepExecutor.h"

namespace fnd::testing {

StepExecutor::StepExecutor(DispatchQueue& queue) : queue_(queue) {
  queue_.setExecutor([this](std::function<void()> work) {
    std::lock_guard lock(mutex_);
    work_.push_back(std::move(work));
  });
}

StepExecutor::~StepExecutor() { queue_.setExecutor(nullptr); }

std::size_t StepExecutor::pending() const {
  std::lock_guard lock(mutex_);
  return work_.size();
}

bool StepExecutor::runNext() {
  std::function<void()> next;
  {
    std::lock_guard lock(mutex_);
    if (work_.empty()) return false;
    next = std::move(work_.front());
    work_.pop_front();
  }
  next();
  return true;
}

bool StepExecutor::runLast() {
  std::function<void()> last;
  {
    std::lock_guard lock(mutex_);
    if (work_.empty()) return false;
    last = std::move(work_.back());
    work_.pop_back();
  }
  last();
  return true;
}

void StepExecutor::runAll() {
  while (runNext()) {
  }
}

}  // namespace fnd::testing
