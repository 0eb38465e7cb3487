/*
 * Holds the one current epoch behind a mutex; renew marks the old epoch ended before swapping in a
 * fresh one, so anyone still holding the old pointer sees hasEnded become true.
 */
#include "fnd/StorageEpoch.h"

#include <mutex>

namespace fnd {
namespace {

struct CurrentEpoch {
  std::mutex mutex;
  std::shared_ptr<StorageEpoch> epoch = std::make_shared<StorageEpoch>();
};

CurrentEpoch& currentEpoch() {
  // Never deleted, so calls made during static destruction still find it.
  static CurrentEpoch* current = new CurrentEpoch();  // work on any thread may ask until the end
  return *current;
}

}  // namespace

std::shared_ptr<const StorageEpoch> StorageEpoch::current() {
  auto& current = currentEpoch();
  std::lock_guard lock(current.mutex);
  return current.epoch;
}

void StorageEpoch::renew() {
  auto& current = currentEpoch();
  std::lock_guard lock(current.mutex);
  current.epoch->ended_.store(true, std::memory_order_release);
  current.epoch = std::make_shared<StorageEpoch>();
}

}  // namespace fnd
