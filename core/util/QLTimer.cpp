/*
 * Builds the weak-target timer around an fnd::Timer and forwards scheduling, firing, dates and
 * validity to that inner timer; once the inner timer has been dropped, each accessor reads zero,
 * empty or invalid and each command does nothing.
 */
#include "core/util/QLTimer.h"

#include <nlohmann/json.hpp>

#include "fnd/MainThread.h"

std::shared_ptr<QLTimer> QLTimer::make(std::optional<fnd::Seconds> fireDate, fnd::Seconds interval,
                                       std::weak_ptr<void> target, Call call, fnd::Json userInfo, bool repeats) {
  auto timer = std::shared_ptr<QLTimer>(new QLTimer);
  timer->target_ = std::move(target);
  timer->selector_ = std::move(call);
  // The inner timer's block is its hold on this object; invalidation releases it.
  auto tick = [timer](fnd::Timer& inner) { timer->innerTimerTick(inner); };
  timer->innerTimer_ = fireDate ? fnd::Timer::make(*fireDate, interval, repeats, tick, std::move(userInfo))
                                : fnd::Timer::make(interval, repeats, tick, std::move(userInfo));
  return timer;
}

void QLTimer::innerTimerTick(fnd::Timer& inner) {
  FND_ASSERT_MAIN_THREAD();
  // Locking keeps the target alive for the whole call; a target already gone, or an empty call,
  // ends the timer for good and drops the inner timer, releasing the block that held this object.
  auto target = target_.lock();
  if (!target || !selector_) {
    finallyInvalidate();
    return;
  }
  selector_(target.get(), inner);
}

void QLTimer::addToRunloop() {
  if (innerTimer_) innerTimer_->schedule();
}

void QLTimer::fire() {
  if (innerTimer_) innerTimer_->fire();
}

fnd::Seconds QLTimer::fireDate() const { return innerTimer_ ? innerTimer_->fireDate() : fnd::Seconds(0); }

void QLTimer::setFireDate(fnd::Seconds monotonic) {
  if (innerTimer_) innerTimer_->setFireDate(monotonic);
}

fnd::Seconds QLTimer::timeInterval() const { return innerTimer_ ? innerTimer_->timeInterval() : fnd::Seconds(0); }

fnd::Json QLTimer::userInfo() const { return innerTimer_ ? innerTimer_->userInfo() : fnd::Json(); }

bool QLTimer::isValid() const { return innerTimer_ && innerTimer_->isValid(); }

void QLTimer::invalidate() {
  if (innerTimer_) innerTimer_->invalidate();
}

void QLTimer::finallyInvalidate() {
  // Invalidating before dropping stops further ticks even if another holder of innerTimer() still
  // keeps the inner timer.
  invalidate();
  innerTimer_ = nullptr;
}
