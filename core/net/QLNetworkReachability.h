#pragma once
#include <atomic>
#include <cstdint>
#include <memory>

#include "fnd/NotificationCenter.h"

namespace net {
class Reachability;
}  // namespace net

// The app's view of the network: announces each change with a reach type and keeps the last,
// so an error text can tell "no network" from a failing server without asking again.
//
// Reach types: 0 not reachable, 1 Wi-Fi, 2 cellular (host monitor), 3 2G, 4 3G, 5 4G.
class QLNetworkReachability {
 public:
  static QLNetworkReachability& shareReachability();

  // Starts observing and monitoring at once.
  QLNetworkReachability();
  ~QLNetworkReachability();
  QLNetworkReachability(const QLNetworkReachability&) = delete;
  QLNetworkReachability& operator=(const QLNetworkReachability&) = delete;

  // The reach type of the last notification; 1 until the first.
  std::int64_t networkStatus() const { return networkStatus_; }
  // The host monitor while it runs.
  const std::shared_ptr<net::Reachability>& monitorReachability() const { return monitor_; }

  // Announces radio-technology changes (systems after 7.0 only).
  void startMonitoringNetworkRadioAccessTechnology();
  void startMonitoringNetworkReachability();
  void stopMonitoringNetworkReachability();

 private:
  std::atomic<std::int64_t> networkStatus_{1};
  std::shared_ptr<net::Reachability> monitor_;
  fnd::ObserverToken hostObserver_;
  fnd::ObserverToken mobileObserver_;
  fnd::ObserverToken radioObserver_;
};

inline constexpr const char* kQLReachabilityChangeNotification = "com.orvane.reachability.change";
inline constexpr const char* kQLMobileReachabilityChangeNotification =
    "com.orvane.mobile.reachability.change";
inline constexpr const char* kQLReachTypeKey = "reachType";
