#pragma once
#include <nlohmann/json.hpp>

#include <functional>
#include <memory>

#include "fnd/Clock.h"
#include "fnd/Json.h"

namespace fnd {

class Cancellable;

// A timer on the main run loop, with the phone's semantics. Times are monotonic seconds of
// Clock::current(), so a manual clock drives timers in tests.
//
// Ownership: like the phone's run loop, the loop keeps a scheduled timer alive until it is
// invalidated (a non-repeating timer invalidates itself after it fires). Dropping the last
// shared_ptr does not stop a scheduled timer; invalidate() does. Invalidation releases the
// block, so a block may hold its owner strongly without leaking it past invalidate().
//
// A repeating timer keeps its phase: each fire date is the previous one plus the interval,
// and fire dates already past (a busy loop) are skipped, not fired in a burst.
// Main thread only.
class Timer : public std::enable_shared_from_this<Timer> {
 public:
  using Block = std::function<void(Timer&)>;

  // Scheduled now; first fires after `interval`. An interval of 0 or less means 0.1 ms.
  static std::shared_ptr<Timer> scheduled(Seconds interval, bool repeats, Block block,
                                          Json userInfo = {});
  // Not yet scheduled; the fire date is now + interval until changed.
  static std::shared_ptr<Timer> make(Seconds interval, bool repeats, Block block,
                                     Json userInfo = {});
  // Not yet scheduled, first firing at `fireDate` (monotonic seconds).
  static std::shared_ptr<Timer> make(Seconds fireDate, Seconds interval, bool repeats,
                                     Block block, Json userInfo = {});

  ~Timer();
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  // Adds the timer to the main run loop: it fires at its fire date, at once if that has
  // passed. Nothing happens for a timer already scheduled or invalidated.
  void schedule();

  // Runs the block now without changing the schedule; a non-repeating timer is then
  // invalidated. Nothing happens for an invalidated timer.
  void fire();
  void invalidate();
  bool isValid() const { return valid_; }

  // The repeat interval; 0 for a non-repeating timer, as on the phone.
  Seconds timeInterval() const { return repeats_ ? interval_ : Seconds(0); }
  Seconds fireDate() const { return fireDate_; }
  // Moves the next firing to `monotonic` (re-arming a scheduled timer).
  void setFireDate(Seconds monotonic);
  const Json& userInfo() const { return userInfo_; }

 private:
  Timer(Seconds fireDate, Seconds interval, bool repeats, Block block, Json userInfo);
  void arm();
  void due();
  void runBlock();

  Seconds fireDate_;
  Seconds interval_;
  bool repeats_;
  std::shared_ptr<Block> block_;
  Json userInfo_;
  bool valid_ = true;
  bool scheduled_ = false;
  // Bumped by setFireDate so a firing knows the block chose the next date itself.
  unsigned fireDateGeneration_ = 0;
  std::shared_ptr<Cancellable> pending_;
  // The run loop's hold on a scheduled timer.
  std::shared_ptr<Timer> retainedByRunLoop_;
};

}  // namespace fnd
