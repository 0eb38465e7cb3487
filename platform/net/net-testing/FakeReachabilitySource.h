#pragma once
#include <map>
#include <mutex>

#include "net/ReachabilitySource.h"

namespace net {

// Reachability set by hand, for tests. Hosts without flags of their own follow the default
// route's.
class FakeReachabilitySource final : public ReachabilitySource {
 public:
  explicit FakeReachabilitySource(ReachabilityFlags defaultRoute = kReachabilityReachable)
      : defaultRoute_(defaultRoute) {}

  std::optional<ReachabilityFlags> flagsFor(const std::string& host) override;

  // Change the flags and tell observers, on the calling thread.
  void setDefaultRouteFlags(ReachabilityFlags flags);
  void setHostFlags(const std::string& host, ReachabilityFlags flags);
  // Makes flags unreadable (as when no reference can be made).
  void setUnreadable(bool unreadable);

 private:
  std::mutex mutex_;
  ReachabilityFlags defaultRoute_;
  std::map<std::string, ReachabilityFlags> hosts_;
  bool unreadable_ = false;
};

}  // namespace net
