#pragma once
#include <poll.h>

#include <optional>
#include <vector>

#include "fnd/Clock.h"

namespace fnd {

// Events that another library's loop would wait for (its descriptors and its time-outs),
// served by the main run loop instead, so that one thread waits for both without spinning.
// Before each wait the loop asks prepare() for the descriptors to poll and the longest
// sleep the source allows; after the wait, ready or not, it hands the same descriptors with
// their returned events to dispatch(). Both run on the loop's thread, always as a pair.
class ExternalEventSource {
 public:
  virtual ~ExternalEventSource() = default;
  // Appends descriptors to `fds`; answers how long the loop may sleep (nullopt: no limit).
  virtual std::optional<Seconds> prepare(std::vector<pollfd>& fds) = 0;
  // `fds` is the slice that prepare() appended, with revents filled in.
  virtual void dispatch(const pollfd* fds, std::size_t count) = 0;
};

}  // namespace fnd
