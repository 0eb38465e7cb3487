#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <queue>
#include <thread>
#include <vector>

#include "fnd/Clock.h"
#include "fnd/ExternalEventSource.h"
#include "fnd/MainThread.h"

namespace fnd {

// Handle of a delayed block or timer; cancel() before it runs and it never runs.
class Cancellable {
 public:
  void cancel() { cancelled_.store(true); }
  bool isCancelled() const { return cancelled_.load(); }

 private:
  std::atomic<bool> cancelled_{false};
};

// The main run loop: one thread runs everything the UI and the services do. Work may be
// posted from any thread; it runs on the loop's thread in due-time order (ties in posting
// order). Due times are read from Clock::current(), so a manual clock decides when delayed
// work runs.
class RunLoop {
 public:
  static RunLoop& main();

  void post(std::function<void()> work);
  std::shared_ptr<Cancellable> postAfter(Seconds delay, std::function<void()> work);
  // Runs `work` once at an idle moment: when run() or runUntil() has run everything due and
  // would wait for more. One idle block a moment, in posting order, so work that falls due
  // meanwhile goes first. runUntilIdle() and a manual clock's advance() only run what is due
  // and never wait, so they never run it. Main thread only.
  void postWhenIdle(std::function<void()> work);

  // Runs due work until `predicate` holds or `limit` of real time has passed, waiting for
  // work posted from other threads meanwhile. Returns the predicate's last value.
  bool runUntil(const std::function<bool()>& predicate, Seconds limit);
  // Runs everything due now, including work that it posts, then returns.
  void runUntilIdle();
  // Runs until stop(); used by the simulator's window mode.
  void run();
  void stop();

  // Serves the source's descriptors and time-outs on every wait of this loop, and once at
  // the start of every runUntilIdle(), until removed. Main thread only.
  void addExternalSource(std::shared_ptr<ExternalEventSource> source);
  void removeExternalSource(const ExternalEventSource* source);

  // True on the thread that runs this loop (the first thread that asked for it).
  bool isCurrent() const;
  std::size_t pendingCount() const;
  std::optional<Seconds> nextDueTime() const;

 private:
  friend class ManualClock;
  friend class Clock;
  // Installs `clock` and moves every pending item's due time by the step between the two
  // clocks' times, so none falls due sooner or later than its delay said.
  void installClock(std::shared_ptr<Clock> clock);
  struct Item {
    double due;
    std::uint64_t seq;
    std::function<void()> work;
    std::shared_ptr<Cancellable> token;
  };
  struct Later {
    bool operator()(const Item& a, const Item& b) const {
      return a.due != b.due ? a.due > b.due : a.seq > b.seq;
    }
  };

  RunLoop();
  void advanceManualClock(ManualClock& clock, Seconds target);
  // Runs the work due now that was posted before this pass began; true if any ran.
  bool runDuePass();
  void waitForWork(std::chrono::steady_clock::time_point deadline);
  // Runs the first idle block if nothing is due; true if one ran.
  bool runIdleWork();
  // Polls the external sources and the wake descriptor until `until`, then dispatches them.
  void pollExternalSources(std::chrono::steady_clock::time_point until);

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::priority_queue<Item, std::vector<Item>, Later> items_;
  std::uint64_t nextSeq_ = 0;
  std::thread::id thread_;
  bool stopped_ = false;
  // Written by post() while external sources exist, so a poll wakes for new work.
  std::atomic<int> wakeFd_{-1};
  std::vector<std::shared_ptr<ExternalEventSource>> sources_;
  std::deque<std::function<void()>> idleWork_;
};

// The main dispatch queue: work for the main run loop.
class MainQueue {
 public:
  void async(std::function<void()> work);
  std::shared_ptr<Cancellable> after(Seconds delay, std::function<void()> work);
};
MainQueue& mainQueue();


}  // namespace fnd
