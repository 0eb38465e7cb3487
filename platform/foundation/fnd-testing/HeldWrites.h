#pragma once
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>

namespace qltest {

// Holds back every atomic write (fnd::writeFileAtomically, fnd::writeNewFileAtomically) of a
// file under `folder` before it begins, as a disk that stopped answering would, until
// release(); writes of other files go on. A held write then goes on as usual. So that a test
// that fails never hangs, a write is held at most kLimit of real time.
class HeldWrites {
 public:
  static constexpr std::chrono::seconds kLimit{20};

  explicit HeldWrites(std::filesystem::path folder);
  // Releases what it holds and lets later writes go on.
  ~HeldWrites();
  HeldWrites(const HeldWrites&) = delete;
  HeldWrites& operator=(const HeldWrites&) = delete;

  // Waits, at most `limit` of real time, until a write is held; false when none came.
  bool waitForHeldWrite(std::chrono::milliseconds limit);
  // Whether a write is held now.
  bool isHolding() const;
  void release();

 private:
  // Shared with the writes it holds, which may outlive it by a moment.
  struct State {
    mutable std::mutex mutex;
    std::condition_variable changed;
    int holding = 0;
    bool released = false;
  };
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace qltest
