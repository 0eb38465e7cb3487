#pragma once
#include <atomic>
#include <memory>

namespace fnd {

// The span of time in which work may keep what it fetched (a page in the URL cache, a picture
// on disk, a cookie in the jar). Work takes the epoch current when it starts and keeps nothing
// once that epoch has ended. Whoever owns the kept data ends the epoch before it purges them,
// so nothing started before a purge is kept after it. Thread-safe.
class StorageEpoch {
 public:
  static std::shared_ptr<const StorageEpoch> current();
  // Ends the current epoch and begins the next.
  static void renew();

  bool hasEnded() const { return ended_.load(std::memory_order_acquire); }

 private:
  std::atomic<bool> ended_{false};
};

}  // namespace fnd
