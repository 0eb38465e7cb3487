/*
 * Tracks whether a host, or with an empty host the default route, can be reached, reading flags
 * from the ReachabilitySource that was current when the object was made. status() maps the flags
 * to not reachable, Wi-Fi or WWAN. startNotifier subscribes to the source's change notices and
 * moves each onto the main queue, where check() passes the flags to the callback only when they
 * differ from the last ones seen.
 */
#include "net/Reachability.h"

#include "fnd/RunLoop.h"
#include "net/ReachabilitySource.h"

namespace net {

Reachability::Reachability(std::string host, std::shared_ptr<ReachabilitySource> source)
    : host_(std::move(host)), source_(std::move(source)) {}

std::shared_ptr<Reachability> Reachability::forHost(std::string host) {
  // new rather than make_shared because the constructor is private; the source is fixed here, so a
  // later install() does not affect this object.
  return std::shared_ptr<Reachability>(new Reachability(std::move(host), ReachabilitySource::current()));
}

std::shared_ptr<Reachability> Reachability::forZeroAddress() { return forHost(""); }

std::shared_ptr<Reachability> Reachability::shared() {
  // Made once, thread-safely as a function-local static, and bound to the source current at that
  // first call.
  static std::shared_ptr<Reachability> monitor = forZeroAddress();
  return monitor;
}

std::optional<ReachabilityFlags> Reachability::flags() const { return source_->flagsFor(host_); }

Reachability::Status Reachability::statusOf(ReachabilityFlags flags) {
  // Order matters: without the reachable bit nothing else counts, so WWAN alone is not reachable;
  // WWAN then wins over the connection checks.
  if (!(flags & kReachabilityReachable)) return Status::kNotReachable;
  if (flags & kReachabilityIsWWAN) return Status::kViaWWAN;
  // A connection that must first be made by the user does not count.
  bool needsConnection = flags & kReachabilityConnectionRequired;
  bool automatic = (flags & (kReachabilityConnectionOnTraffic | kReachabilityConnectionOnDemand)) &&
                   !(flags & kReachabilityInterventionRequired);
  // E.g. reachable, connection required and on traffic gives Wi-Fi; adding intervention required
  // gives not reachable.
  return !needsConnection || automatic ? Status::kViaWiFi : Status::kNotReachable;
}

Reachability::Status Reachability::status() const {
  auto f = flags();
  return f ? statusOf(*f) : Status::kNotReachable;
}

bool Reachability::startNotifier() {
  auto current = flags();
  // Unreadable flags refuse to start and leave no observer behind.
  if (!current) return false;
  // Only a weak pointer goes into the callbacks, so they never keep a dropped monitor alive and
  // its queued checks do nothing.
  std::weak_ptr<Reachability> weak = weak_from_this();
  observer_ = source_->observeChanges([weak] {
    // Notices arrive on whatever thread noticed them; the check and the callback always run on the
    // main queue.
    fnd::mainQueue().async([weak] {
      if (auto self = weak.lock()) self->check();
    });
  });
  if (host_.empty()) {
    // Seeding last_ with the current flags means the zero address reports only later changes.
    last_ = current;
  } else {
    // With last_ empty the first queued check always reports, giving a host one report after start
    // and never a synchronous one.
    last_.reset();
    fnd::mainQueue().async([weak] {
      if (auto self = weak.lock()) self->check();
    });
  }
  return true;
}

void Reachability::stopNotifier() {
  observer_.reset();
  last_.reset();
}

void Reachability::check() {
  // A check already queued when stopNotifier ran finds no observer and does nothing.
  if (!observer_) return;  // stopped meanwhile
  // Flags that turn unreadable after start are reported as 0.
  auto current = flags().value_or(0);
  if (last_ && *last_ == current) return;
  last_ = current;
  if (callback_) callback_(current);
}

}  // namespace net
