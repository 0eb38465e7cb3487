/*
 * Implements Timer on mainQueue().after: each arming posts one delayed call that holds the timer
 * only weakly and calls due(). due() runs the block and, for a repeating timer, moves the fire
 * date forward by whole intervals until it passes now, then arms again. A scheduled timer keeps a
 * shared_ptr to itself in retainedByRunLoop_ until invalidate(), so it lives on without outside
 * owners. fireDateGeneration_ lets due() tell whether the block set the next date itself.
 */
#include "fnd/Timer.h"

#include <algorithm>

#include "fnd/MainThread.h"
#include "fnd/RunLoop.h"

namespace fnd {
namespace {

// Intervals of zero or less become this minimum, so the do-while loop in due() always moves the
// fire date forward.
constexpr Seconds kMinimumInterval{0.0001};

Seconds now() { return Clock::current().now(); }

}  // namespace

std::shared_ptr<Timer> Timer::scheduled(Seconds interval, bool repeats, Block block,
                                        Json userInfo) {
  auto timer = make(interval, repeats, std::move(block), std::move(userInfo));
  timer->schedule();
  return timer;
}

std::shared_ptr<Timer> Timer::make(Seconds interval, bool repeats, Block block, Json userInfo) {
  // The interval is clamped here as well, so the fire date is now plus the clamped interval.
  interval = std::max(interval, kMinimumInterval);
  return make(now() + interval, interval, repeats, std::move(block), std::move(userInfo));
}

std::shared_ptr<Timer> Timer::make(Seconds fireDate, Seconds interval, bool repeats, Block block,
                                   Json userInfo) {
  return std::shared_ptr<Timer>(new Timer(fireDate, std::max(interval, kMinimumInterval), repeats,
                                          std::move(block), std::move(userInfo)));
}

Timer::Timer(Seconds fireDate, Seconds interval, bool repeats, Block block, Json userInfo)
    : fireDate_(fireDate),
      interval_(interval),
      repeats_(repeats),
      block_(std::make_shared<Block>(std::move(block))),
      userInfo_(std::move(userInfo)) {}

Timer::~Timer() {
  if (pending_) pending_->cancel();
}

void Timer::schedule() {
  FND_ASSERT_MAIN_THREAD();
  if (!valid_ || scheduled_) return;
  scheduled_ = true;
  retainedByRunLoop_ = shared_from_this();
  arm();
}

void Timer::arm() {
  if (pending_) pending_->cancel();
  // A fire date already past gives a delay of zero, so the timer fires on the loop's next turn.
  Seconds delay = std::max(fireDate_ - now(), Seconds(0));
  // The weak capture keeps the pending call from holding the timer alive. A call that arrives
  // after the timer is destroyed does nothing.
  pending_ = mainQueue().after(delay, [weak = weak_from_this()] {
    if (auto timer = weak.lock()) timer->due();
  });
}

void Timer::due() {
  if (!valid_) return;
  // The block may invalidate the timer, which drops retainedByRunLoop_, possibly the last
  // reference.
  auto keepAlive = shared_from_this();
  unsigned generation = fireDateGeneration_;
  runBlock();
  if (!valid_) return;
  if (!repeats_) {
    invalidate();
    return;
  }
  if (generation != fireDateGeneration_) return;  // the block moved the fire date and re-armed
  Seconds current = now();
  // For example, with fire date 1, interval 1 and now 3.5 after a stall, the loop gives 2, 3 and
  // 4, so there is one tick at 4 instead of a burst of three.
  do {
    fireDate_ += interval_;
  } while (fireDate_ <= current);
  arm();
}

void Timer::runBlock() {
  // The block may invalidate its own timer, which releases block_; keep it for the call.
  auto block = block_;
  if (block && *block) (*block)(*this);
}

void Timer::fire() {
  FND_ASSERT_MAIN_THREAD();
  if (!valid_) return;
  auto keepAlive = shared_from_this();
  runBlock();
  // No re-arming happens: a repeating timer keeps the call already pending, so its phase stays the
  // same.
  if (!repeats_) invalidate();
}

void Timer::invalidate() {
  FND_ASSERT_MAIN_THREAD();
  if (!valid_) return;
  valid_ = false;
  if (pending_) pending_->cancel();
  pending_.reset();
  block_.reset();
  // Last: this may release the final reference to the timer.
  auto released = std::move(retainedByRunLoop_);
}

void Timer::setFireDate(Seconds monotonic) {
  fireDate_ = monotonic;
  ++fireDateGeneration_;
  if (valid_ && scheduled_) arm();
}

}  // namespace fnd
