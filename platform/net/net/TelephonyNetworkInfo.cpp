/*
 * Holds the process's one radio technology string behind a mutex and posts the change notification
 * only when a set actually changes it; readers get a copy taken under the lock.
 */
#include "net/TelephonyNetworkInfo.h"

#include <nlohmann/json.hpp>

#include "fnd/NotificationCenter.h"
#include "fnd/SystemNotifications.h"

namespace net {

TelephonyNetworkInfo& TelephonyNetworkInfo::shared() {
  // The instance is allocated once and never deleted, so it is never destroyed during static
  // teardown.
  static TelephonyNetworkInfo* info = new TelephonyNetworkInfo();
  return *info;
}

std::string TelephonyNetworkInfo::currentRadioAccessTechnology() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return technology_;
}

void TelephonyNetworkInfo::setCurrentRadioAccessTechnology(const std::string& technology) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Setting the value it already holds returns here, so repeating a technology posts nothing.
    if (technology_ == technology) return;
    technology_ = technology;
  }
  // The post happens after the lock is released, so an observer that reads the technology back
  // does not wait on mutex_. It carries the argument rather than a second read of technology_.
  fnd::NotificationCenter::defaultCenter().post(fnd::kRadioAccessTechnologyDidChangeNotification, nullptr,
                                                {{kRadioAccessTechnologyKey, technology}});
}

}  // namespace net
