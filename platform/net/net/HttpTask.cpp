#include "net/HttpTask.h"

#include "fnd/RunLoop.h"
#include "net/NetError.h"

namespace net {

void HttpTask::cancel() {
  if (finished_ || cancelled_.exchange(true)) return;
  if (transportTask_) transportTask_->cancel();
  // Held strongly: the cancellation is delivered even when the caller drops the task.
  fnd::mainQueue().async([self = shared_from_this()] { self->finish(nullptr, std::nullopt); });
}

void HttpTask::finish(const fnd::Json& object, fnd::OptionalError error) {
  if (finished_) return;
  finished_ = true;
  if (cancelled_) error = makeNetError(kErrorCancelled, request_.url);
  auto outcome = std::move(outcome_);
  outcome_ = nullptr;
  if (outcome) outcome(object, error);
}

}  // namespace net
