#pragma once
#include <sys/types.h>

#include <cstddef>
#include <functional>

namespace qltest {

// A write cut short, as the end of a process cuts one at any point: `write` runs in a child
// process that the kernel stops once it has written `limit` bytes to a file (its file-size
// limit), in the middle of the write, with everything it holds still open. cut() then ends
// the child as a quit's bound or a crash would; so does this when it goes.
class WriteCutShort {
 public:
  WriteCutShort(std::size_t limit, const std::function<void()>& write);
  ~WriteCutShort();
  WriteCutShort(const WriteCutShort&) = delete;
  WriteCutShort& operator=(const WriteCutShort&) = delete;

  // Whether the child is held in the middle of a write (false when `write` ended first).
  bool isHeld() const { return held_; }
  // Ends the child and waits until it is gone.
  void cut();

 private:
  pid_t child_ = -1;
  bool held_ = false;
};

}  // namespace qltest
