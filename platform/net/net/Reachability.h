#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "fnd/NotificationCenter.h"
#include "net/ReachabilityFlags.h"

namespace net {

class ReachabilitySource;

// Whether a host (or the zero address, that is any network at all) can be reached, and
// over which kind of network, with a callback on the main run loop when that changes.
class Reachability : public std::enable_shared_from_this<Reachability> {
 public:
  enum class Status { kNotReachable, kViaWiFi, kViaWWAN };
  using Callback = std::function<void(ReachabilityFlags flags)>;

  static std::shared_ptr<Reachability> forHost(std::string host);
  static std::shared_ptr<Reachability> forZeroAddress();
  // The process's monitor of the zero address, made on first use.
  static std::shared_ptr<Reachability> shared();

  const std::string& host() const { return host_; }
  // nullopt when the flags cannot be read.
  std::optional<ReachabilityFlags> flags() const;
  Status status() const;
  bool isReachable() const { return status() != Status::kNotReachable; }
  bool isReachableViaWiFi() const { return status() == Status::kViaWiFi; }
  bool isReachableViaWWAN() const { return status() == Status::kViaWWAN; }
  static Status statusOf(ReachabilityFlags flags);

  void setCallback(Callback callback) { callback_ = std::move(callback); }
  // Calls back on the main run loop each time the flags change. A host reference also
  // reports its flags once after starting, as the phone does once the name is resolved.
  // False when the source's flags cannot be read.
  [[nodiscard]] bool startNotifier();
  void stopNotifier();

 private:
  Reachability(std::string host, std::shared_ptr<ReachabilitySource> source);
  void check();

  std::string host_;
  std::shared_ptr<ReachabilitySource> source_;
  Callback callback_;
  fnd::ObserverToken observer_;
  std::optional<ReachabilityFlags> last_;
};

}  // namespace net
