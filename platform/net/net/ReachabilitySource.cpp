/*
 * Keeps the process-wide ReachabilitySource under a mutex, falling back to the system source on
 * first request. Each source relays its subclass's change signals to observers through its own
 * NotificationCenter, under one fixed name.
 */
#include "net/ReachabilitySource.h"

#include <mutex>

#include "net/SystemReachabilitySource.h"

namespace net {
namespace {

constexpr const char* kChange = "change";

std::mutex& sourceMutex() {
  static std::mutex m;
  return m;
}

std::shared_ptr<ReachabilitySource>& sourceSlot() {
  static std::shared_ptr<ReachabilitySource> source;
  return source;
}

}  // namespace

// Each call makes its own registration; the notification's contents are ignored because onChange
// takes no arguments.
fnd::ObserverToken ReachabilitySource::observeChanges(std::function<void()> onChange) {
  return changes_.addObserver(kChange, nullptr,
                              [onChange = std::move(onChange)](const fnd::Notification&) { onChange(); });
}

void ReachabilitySource::notifyChange() { changes_.post(kChange); }

std::shared_ptr<ReachabilitySource> ReachabilitySource::current() {
  std::lock_guard<std::mutex> lock(sourceMutex());
  // Lazy fallback: installing nullptr empties the slot, so the next call picks the system source
  // again.
  if (!sourceSlot()) sourceSlot() = SystemReachabilitySource::shared();
  return sourceSlot();
}

void ReachabilitySource::install(std::shared_ptr<ReachabilitySource> source) {
  std::lock_guard<std::mutex> lock(sourceMutex());
  // Replacing the source leaves existing Reachability objects on the old one.
  sourceSlot() = std::move(source);
}

}  // namespace net
