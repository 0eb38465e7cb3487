/*
 * Keeps the app's last known reach type, which two sources feed by posting change notifications. A
 * host monitor maps its flags to 0, 1 or 2. On systems after 7.0, a radio-technology observer
 * refines cellular on the default route into 3, 4 or 5. The constructor subscribes to both
 * notifications, so each posted type is stored in the atomic status, then it starts both sources.
 * The shared instance is made on first use and never deleted.
 */
#include "core/net/QLNetworkReachability.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <string>

#include "fnd/Settings.h"
#include "fnd/SystemNotifications.h"
#include "net/Reachability.h"
#include "net/ReachabilityFlags.h"
#include "net/TelephonyNetworkInfo.h"
#include "ui/Screen.h"

namespace {

// Numeric comparison of dotted versions: "7.0.1" > "7.0", "10.0" > "9.3".
int compareVersions(const std::string& a, const std::string& b) {
  const char* pa = a.c_str();
  const char* pb = b.c_str();
  while (*pa || *pb) {
    char* ea;
    char* eb;
    // strtol reads an empty or non-digit part as 0. For "7.0.1" against "7.0" it compares 7 with
    // 7, 0 with 0, then 1 with 0, and returns 1; "6.1.3" against "7.0" stops at 6 < 7 with -1.
    long na = std::strtol(pa, &ea, 10);
    long nb = std::strtol(pb, &eb, 10);
    if (na != nb) return na < nb ? -1 : 1;
    // Past the number and its dot; a stray character is skipped so the loop always moves.
    pa = *ea ? ea + 1 : ea;
    pb = *eb ? eb + 1 : eb;
  }
  return 0;
}

// The default route, held for the process.
const std::shared_ptr<net::Reachability>& defaultRoute() {
  static const std::shared_ptr<net::Reachability> route = net::Reachability::forZeroAddress();
  return route;
}

std::int64_t defaultRouteType() {
  // A missing route object or unreadable flags give 0, not reachable.
  auto flags = defaultRoute() ? defaultRoute()->flags() : std::nullopt;
  if (!flags) return 0;
  const auto f = *flags;
  if (!(f & net::kReachabilityReachable)) return 0;
  if (f & net::kReachabilityIsWWAN) return 2;
  if (!(f & net::kReachabilityConnectionRequired)) return 1;
  // A connection that comes up by itself, on traffic or on demand with no user step, counts as 1:
  // reachable|required|onTraffic gives 1, and adding InterventionRequired gives 0.
  if ((f & (net::kReachabilityConnectionOnTraffic | net::kReachabilityConnectionOnDemand)) &&
      !(f & net::kReachabilityInterventionRequired)) {
    return 1;
  }
  return 0;
}

std::int64_t currentMobileType() {
  std::int64_t type = defaultRouteType();
  // Only cellular is refined; 0 and 1 pass through, so a Wi-Fi route with an LTE radio still
  // yields 1.
  if (type != 2) return type;
  const std::string technology = net::TelephonyNetworkInfo::shared().currentRadioAccessTechnology();
  if (technology == net::kRadioAccessTechnologyGPRS ||
      technology == net::kRadioAccessTechnologyEdge) {
    return 3;
  }
  if (technology == net::kRadioAccessTechnologyLTE) return 5;
  // Any other technology, the empty string included, gives 4.
  return 4;
}

std::int64_t hostType(net::ReachabilityFlags f) {
  // The cellular bit is tested before reachability, so it yields 2 whatever the other flags are.
  if (f & net::kReachabilityIsWWAN) return 2;
  if ((f & net::kReachabilityReachable) && !(f & net::kReachabilityConnectionRequired)) return 1;
  return 0;
}

void postChange(const char* name, std::int64_t type) {
  fnd::NotificationCenter::defaultCenter().post(name, nullptr, {{kQLReachTypeKey, type}});
}

std::int64_t reachTypeOf(const fnd::Notification& n) {
  auto it = n.userInfo.find(kQLReachTypeKey);
  // A missing or non-numeric type reads as 0.
  return it != n.userInfo.end() && it->is_number() ? it->get<std::int64_t>() : 0;
}

}  // namespace

QLNetworkReachability& QLNetworkReachability::shareReachability() {
  // Never deleted, so its observers and host monitor stay registered for the process.
  static QLNetworkReachability* reachability = new QLNetworkReachability();  // for the process
  return *reachability;
}

QLNetworkReachability::QLNetworkReachability() {
  net::TelephonyNetworkInfo::shared();
  auto& center = fnd::NotificationCenter::defaultCenter();
  hostObserver_ = center.addObserver(kQLReachabilityChangeNotification, nullptr,
                                     [this](const fnd::Notification& n) {
                                       networkStatus_ = reachTypeOf(n);
                                     });
  mobileObserver_ = center.addObserver(kQLMobileReachabilityChangeNotification, nullptr,
                                       [this](const fnd::Notification& n) {
                                         networkStatus_ = reachTypeOf(n);
                                       });
  // The starts below begin the posts that replace this default.
  networkStatus_ = 1;
  startMonitoringNetworkRadioAccessTechnology();
  startMonitoringNetworkReachability();
}

QLNetworkReachability::~QLNetworkReachability() { stopMonitoringNetworkReachability(); }

void QLNetworkReachability::startMonitoringNetworkRadioAccessTechnology() {
  // Only versions above "7.0" pass: "7.0" itself and "6.1.3" return here with no observer.
  if (compareVersions(ui::Screen::main().systemVersion(), "7.0") <= 0) return;
  radioObserver_.reset();
  radioObserver_ = fnd::NotificationCenter::defaultCenter().addObserver(
      fnd::kRadioAccessTechnologyDidChangeNotification, nullptr, [](const fnd::Notification&) {
        // The radio notification carries no type, so the mobile type is recomputed from the
        // default route and the current technology.
        postChange(kQLMobileReachabilityChangeNotification, currentMobileType());
      });
}

void QLNetworkReachability::startMonitoringNetworkReachability() {
  // Stopping first releases any earlier monitor, so a restart leaves one notifier running.
  stopMonitoringNetworkReachability();
  monitor_ = net::Reachability::forHost(fnd::Settings::shared().reachabilityProbeHost);
  monitor_->setCallback([](net::ReachabilityFlags flags) {
    postChange(kQLReachabilityChangeNotification, hostType(flags));
  });
  // Flags that cannot be read leave the last known state; the request layer still reports
  // each failed request itself.
  (void)monitor_->startNotifier();
}

void QLNetworkReachability::stopMonitoringNetworkReachability() {
  if (!monitor_) return;
  monitor_->stopNotifier();
  monitor_.reset();
}
