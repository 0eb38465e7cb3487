#pragma once
#include <memory>

#include "net/ReachabilitySource.h"

namespace net {

// Reachability of this machine. Linux has no radio: a route counts as Wi-Fi when a
// non-loopback interface is up with an address and a default route exists; loopback hosts
// are always reachable. Changes are heard from the kernel's routing socket.
class SystemReachabilitySource final : public ReachabilitySource {
 public:
  static std::shared_ptr<SystemReachabilitySource> shared();

  std::optional<ReachabilityFlags> flagsFor(const std::string& host) override;

 private:
  SystemReachabilitySource();
  void watchKernel();
};

}  // namespace net
