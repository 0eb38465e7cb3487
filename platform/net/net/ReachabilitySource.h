#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "fnd/NotificationCenter.h"
#include "net/ReachabilityFlags.h"

namespace net {

// Where reachability comes from: the machine's interfaces and routes (SystemReachabilitySource)
// or, in tests, a FakeReachabilitySource (net-testing/).
class ReachabilitySource {
 public:
  virtual ~ReachabilitySource() = default;

  // Flags of the route to `host`; an empty host stands for the zero address (the default
  // route). nullopt when they cannot be read.
  virtual std::optional<ReachabilityFlags> flagsFor(const std::string& host) = 0;

  // Runs `onChange` whenever the network may have changed, on whatever thread noticed it.
  // Dropping the token stops it.
  [[nodiscard]] fnd::ObserverToken observeChanges(std::function<void()> onChange);

  // The source new Reachability objects read: the system's unless one was installed.
  static std::shared_ptr<ReachabilitySource> current();
  static void install(std::shared_ptr<ReachabilitySource> source);

 protected:
  void notifyChange();

 private:
  fnd::NotificationCenter changes_;
};

}  // namespace net
