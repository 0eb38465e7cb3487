#pragma once
#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <vector>

namespace qltest {

// A slow disk under `folder`: every atomic write (fnd::writeFileAtomically,
// fnd::writeNewFileAtomically) of a file there first waits `delay` of real time, as a disk
// slow to answer would, so that writes are still in flight when a test acts; writes of other
// files go at once. Writes that began while it lived may go on after it.
class SlowDisk {
 public:
  SlowDisk(std::filesystem::path folder, std::chrono::milliseconds delay);
  // Writes go at full speed again.
  ~SlowDisk();
  SlowDisk(const SlowDisk&) = delete;
  SlowDisk& operator=(const SlowDisk&) = delete;

  // The files whose writes have begun so far, in the order they began.
  std::vector<std::filesystem::path> begun() const;

 private:
  // Shared with the writes it slows, which may outlive it.
  struct State {
    mutable std::mutex mutex;
    std::vector<std::filesystem::path> begun;
  };
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace qltest
