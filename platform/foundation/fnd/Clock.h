#pragma once
#include <atomic>
#include <chrono>
#include <memory>

namespace fnd {

// Seconds as a double, like the phone's time intervals; integer chrono literals convert.
using Seconds = std::chrono::duration<double>;

// The one source of time. Monotonic time drives timers, delays and animations; wall time
// gives dates. The app uses the real clock, tests a manual one.
class Clock {
 public:
  virtual ~Clock() = default;
  // Monotonic seconds since an arbitrary origin.
  virtual Seconds now() const = 0;
  // Seconds since 1970-01-01 UTC.
  virtual double wallTime() const = 0;
  virtual bool isManual() const { return false; }

  static Clock& current();
  // Replaces the process clock. Work already on the main run loop keeps what was left of its
  // delay: a new clock's time may start anywhere, earlier than the old one's (each test installs
  // a fresh manual clock at zero while its neighbour's late work is still on its way).
  static void install(std::shared_ptr<Clock> clock);

 private:
  friend class RunLoop;
  // Swaps the clock alone; the run loop calls it while it holds its pending work still.
  static void replace(std::shared_ptr<Clock> clock);
};

class RealClock final : public Clock {
 public:
  Seconds now() const override;
  double wallTime() const override;
};

class ManualClock final : public Clock {
 public:
  // Starts at monotonic zero and at the given wall time (default 2026-01-01 08:00 in Beijing).
  explicit ManualClock(double wallTimeAtStart = 1767225600.0);

  Seconds now() const override;
  double wallTime() const override;
  bool isManual() const override { return true; }

  // Moves time forward by `d`, running on the main run loop every timer and delayed block
  // that falls due, in time order, including those scheduled while time moves.
  void advance(Seconds d);
  void setWallTime(double secondsSince1970);

 private:
  friend class RunLoop;
  void setNow(Seconds t);

  // Read from any thread (HTTP completions stamp times); moved on the main thread only.
  std::atomic<double> now_{0};
  std::atomic<double> wallOffset_;
};

// Installs a fresh manual clock and returns it (tests and the simulator).
ManualClock& useManualClock(double wallTimeAtStart = 1767225600.0);

}  // namespace fnd
