/*
 * Installs an atomic-write fault hook that records each write under the folder in the shared
 * State, then sleeps delay before letting it go on; begun() copies that record.
 */
#include "fnd-testing/SlowDisk.h"

#include <thread>
#include <utility>

#include "fnd/AtomicFile.h"

namespace qltest {

SlowDisk::SlowDisk(std::filesystem::path folder, std::chrono::milliseconds delay) {
  fnd::setAtomicWriteFaultForTesting([state = state_, folder = std::move(folder), delay](
                                         const std::filesystem::path& file) -> fnd::OptionalError {
    const auto relative = file.lexically_relative(folder);
    if (relative.empty() || *relative.begin() == "..") return std::nullopt;
    {
      std::lock_guard lock(state->mutex);
      state->begun.push_back(file);
    }
    // Slept outside the lock, so parallel writes wait side by side and begun() never blocks.
    std::this_thread::sleep_for(delay);
    return std::nullopt;
  });
}

SlowDisk::~SlowDisk() { fnd::setAtomicWriteFaultForTesting(nullptr); }

std::vector<std::filesystem::path> SlowDisk::begun() const {
  std::lock_guard lock(state_->mutex);
  return state_->begun;
}

}  // namespace qltest
