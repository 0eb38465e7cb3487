/*
 * Keeps the process clock in a heap slot guarded by a mutex and provides the real and manual
 * clocks. install goes through the main run loop, which calls replace while it holds its pending
 * work. A ManualClock's wall time is its monotonic time plus an offset, so both move together when
 * the run loop advances it.
 */
#include "fnd/Clock.h"

#include <atomic>
#include <mutex>

#include "fnd/RunLoop.h"

namespace fnd {
namespace {

// Both live for the whole process, never destroyed: worker threads read the clock while
// exit() runs the static destructors.
std::mutex& clockMutex() {
  static auto* m = new std::mutex();
  return *m;
}

std::shared_ptr<Clock>& clockSlot() {
  static auto* clock = new std::shared_ptr<Clock>(std::make_shared<RealClock>());
  return *clock;
}

}  // namespace

Clock& Clock::current() {
  std::lock_guard<std::mutex> lock(clockMutex());
  return *clockSlot();
}

void Clock::install(std::shared_ptr<Clock> clock) { RunLoop::main().installClock(std::move(clock)); }

void Clock::replace(std::shared_ptr<Clock> clock) {
  std::lock_guard<std::mutex> lock(clockMutex());
  clockSlot() = std::move(clock);
}

Seconds RealClock::now() const {
  // The origin is fixed on the first call, so monotonic time starts near zero.
  static const auto origin = std::chrono::steady_clock::now();
  return std::chrono::duration_cast<Seconds>(std::chrono::steady_clock::now() - origin);
}

double RealClock::wallTime() const {
  return std::chrono::duration_cast<Seconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

ManualClock::ManualClock(double wallTimeAtStart) : wallOffset_(wallTimeAtStart) {}

Seconds ManualClock::now() const { return Seconds(now_.load()); }

double ManualClock::wallTime() const { return wallOffset_.load() + now_.load(); }

// Resets the offset so wallTime reads the given value now: at monotonic 10 s, setting 100 gives an
// offset of 90.
void ManualClock::setWallTime(double secondsSince1970) { wallOffset_ = secondsSince1970 - now_.load(); }

void ManualClock::setNow(Seconds t) {
  // Earlier times are ignored, so monotonic time only moves forward.
  if (t.count() > now_.load()) now_ = t.count();
}

void ManualClock::advance(Seconds d) {
  // The run loop runs the work that falls due and moves the clock forward through setNow.
  RunLoop::main().advanceManualClock(*this, Seconds(now_.load()) + d);
}

ManualClock& useManualClock(double wallTimeAtStart) {
  auto clock = std::make_shared<ManualClock>(wallTimeAtStart);
  Clock::install(clock);
  return *clock;
}

}  // namespace fnd
