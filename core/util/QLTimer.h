#pragma once
#include <functional>
#include <memory>

#include "fnd/Clock.h"
#include "fnd/Json.h"
#include "fnd/Timer.h"

// A timer that does not keep its target alive. The inner timer keeps this object (and the
// run loop keeps the inner timer) until it is invalidated, but the target is held weakly:
// the first tick after the target has gone stops the timer for good, so a screen that owns
// a repeating countdown can be released without stopping it first. Main thread only.
class QLTimer : public std::enable_shared_from_this<QLTimer> {
 public:
  template <class T>
  static std::shared_ptr<QLTimer> timerWithTimeInterval(fnd::Seconds interval, const std::shared_ptr<T>& target,
                                                        void (T::*selector)(), fnd::Json userInfo, bool repeats) {
    return make(std::nullopt, interval, target, bind(selector), std::move(userInfo), repeats);
  }
  // The selector receives the inner timer (its user info, fire date, invalidation).
  template <class T>
  static std::shared_ptr<QLTimer> timerWithTimeInterval(fnd::Seconds interval, const std::shared_ptr<T>& target,
                                                        void (T::*selector)(fnd::Timer&), fnd::Json userInfo,
                                                        bool repeats) {
    return make(std::nullopt, interval, target, bind(selector), std::move(userInfo), repeats);
  }
  // The same, scheduled on the main run loop.
  template <class T, class Selector>
  static std::shared_ptr<QLTimer> scheduledTimerWithTimeInterval(fnd::Seconds interval,
                                                                 const std::shared_ptr<T>& target, Selector selector,
                                                                 fnd::Json userInfo, bool repeats) {
    auto timer = timerWithTimeInterval(interval, target, selector, std::move(userInfo), repeats);
    timer->addToRunloop();
    return timer;
  }
  // Not scheduled; first fires at `fireDate` (monotonic seconds of the clock).
  template <class T, class Selector>
  static std::shared_ptr<QLTimer> initWithFireDate(fnd::Seconds fireDate, fnd::Seconds interval,
                                                   const std::shared_ptr<T>& target, Selector selector,
                                                   fnd::Json userInfo, bool repeats) {
    return make(fireDate, interval, target, bind(selector), std::move(userInfo), repeats);
  }

  // Schedules the inner timer on the main run loop, the only one there is.
  void addToRunloop();
  // One tick now.
  void fire();
  fnd::Seconds fireDate() const;
  void setFireDate(fnd::Seconds monotonic);
  fnd::Seconds timeInterval() const;
  fnd::Json userInfo() const;
  bool isValid() const;
  // No more ticks; the inner timer stays referenced.
  void invalidate();
  // Invalidates and drops the inner timer.
  void finallyInvalidate();

  const std::shared_ptr<fnd::Timer>& innerTimer() const { return innerTimer_; }

 private:
  // Calls the selector on the (locked) target.
  using Call = std::function<void(void* target, fnd::Timer& inner)>;

  template <class T>
  static Call bind(void (T::*selector)()) {
    return [selector](void* target, fnd::Timer&) { (static_cast<T*>(target)->*selector)(); };
  }
  template <class T>
  static Call bind(void (T::*selector)(fnd::Timer&)) {
    return [selector](void* target, fnd::Timer& inner) { (static_cast<T*>(target)->*selector)(inner); };
  }
  static std::shared_ptr<QLTimer> make(std::optional<fnd::Seconds> fireDate, fnd::Seconds interval,
                                       std::weak_ptr<void> target, Call call, fnd::Json userInfo, bool repeats);
  void innerTimerTick(fnd::Timer& inner);

  std::shared_ptr<fnd::Timer> innerTimer_;
  std::weak_ptr<void> target_;
  Call selector_;
};
