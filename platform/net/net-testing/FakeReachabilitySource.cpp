/*
 * Keeps hand-set reachability flags behind one mutex: a host's own flags win, else the default
 * route's, and nothing is answered while unreadable. Each setter changes its state under the lock,
 * then calls notifyChange once the lock is released.
 */
#include "net-testing/FakeReachabilitySource.h"

namespace net {

std::optional<ReachabilityFlags> FakeReachabilitySource::flagsFor(const std::string& host) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (unreadable_) return std::nullopt;
  auto it = hosts_.find(host);
  return it != hosts_.end() ? it->second : defaultRoute_;
}

// Releasing the lock before notifyChange lets an observer call flagsFor from the notification
// without locking mutex_ again on the same thread.
void FakeReachabilitySource::setDefaultRouteFlags(ReachabilityFlags flags) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    defaultRoute_ = flags;
  }
  notifyChange();
}

void FakeReachabilitySource::setHostFlags(const std::string& host, ReachabilityFlags flags) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    hosts_[host] = flags;
  }
  notifyChange();
}

void FakeReachabilitySource::setUnreadable(bool unreadable) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    unreadable_ = unreadable;
  }
  notifyChange();
}

}  // namespace net
