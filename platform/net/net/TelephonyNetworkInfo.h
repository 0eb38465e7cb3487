#pragma once
#include <mutex>
#include <string>

namespace net {

// Radio technologies, as the phone names them.
inline constexpr const char* kRadioAccessTechnologyGPRS = "CTRadioAccessTechnologyGPRS";
inline constexpr const char* kRadioAccessTechnologyEdge = "CTRadioAccessTechnologyEdge";
inline constexpr const char* kRadioAccessTechnologyWCDMA = "CTRadioAccessTechnologyWCDMA";
inline constexpr const char* kRadioAccessTechnologyHSDPA = "CTRadioAccessTechnologyHSDPA";
inline constexpr const char* kRadioAccessTechnologyHSUPA = "CTRadioAccessTechnologyHSUPA";
inline constexpr const char* kRadioAccessTechnologyCDMA1x = "CTRadioAccessTechnologyCDMA1x";
inline constexpr const char* kRadioAccessTechnologyCDMAEVDORev0 = "CTRadioAccessTechnologyCDMAEVDORev0";
inline constexpr const char* kRadioAccessTechnologyCDMAEVDORevA = "CTRadioAccessTechnologyCDMAEVDORevA";
inline constexpr const char* kRadioAccessTechnologyCDMAEVDORevB = "CTRadioAccessTechnologyCDMAEVDORevB";
inline constexpr const char* kRadioAccessTechnologyeHRPD = "CTRadioAccessTechnologyeHRPD";
inline constexpr const char* kRadioAccessTechnologyLTE = "CTRadioAccessTechnologyLTE";

// User-info key of the change notification (fnd::kRadioAccessTechnologyDidChangeNotification):
// the new technology, "" for none.
inline constexpr const char* kRadioAccessTechnologyKey = "radioAccessTechnology";

// The cellular radio. This machine has none, so the technology is whatever tests or the
// simulator set; "" (none) until then.
class TelephonyNetworkInfo {
 public:
  static TelephonyNetworkInfo& shared();

  std::string currentRadioAccessTechnology() const;
  // Posts the change notification on the calling thread when the value changes.
  void setCurrentRadioAccessTechnology(const std::string& technology);

 private:
  TelephonyNetworkInfo() = default;

  mutable std::mutex mutex_;
  std::string technology_;
};

}  // namespace net
