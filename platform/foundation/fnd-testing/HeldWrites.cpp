/*
 * Installs an atomic-write fault hook that parks each write of a file under the folder on the
 * shared State until release() or kLimit, counting parked writes in holding for the waits below.
 */
#include "fnd-testing/HeldWrites.h"

#include <utility>

#include "fnd/AtomicFile.h"

namespace qltest {

HeldWrites::HeldWrites(std::filesystem::path folder) {
  fnd::setAtomicWriteFaultForTesting([state = state_, folder = std::move(folder)](
                                         const std::filesystem::path& file) -> fnd::OptionalError {
    const auto relative = file.lexically_relative(folder);
    // Files outside the folder give an empty or ".."-led relative path, e.g. /a/x against /b gives
    // ../a/x, and pass at once.
    if (relative.empty() || *relative.begin() == "..") return std::nullopt;
    std::unique_lock lock(state->mutex);
    ++state->holding;
    state->changed.notify_all();
    // released is never reset, so every later write passes straight through.
    state->changed.wait_for(lock, kLimit, [&] { return state->released; });
    --state->holding;
    return std::nullopt;
  });
}

HeldWrites::~HeldWrites() {
  release();
  fnd::setAtomicWriteFaultForTesting(nullptr);
}

bool HeldWrites::waitForHeldWrite(std::chrono::milliseconds limit) {
  std::unique_lock lock(state_->mutex);
  return state_->changed.wait_for(lock, limit, [&] { return state_->holding > 0; });
}

bool HeldWrites::isHolding() const {
  std::lock_guard lock(state_->mutex);
  return state_->holding > 0;
}

void HeldWrites::release() {
  {
    std::lock_guard lock(state_->mutex);
    state_->released = true;
  }
  state_->changed.notify_all();
}

}  // namespace qltest
