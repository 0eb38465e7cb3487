#pragma once
#include <glib.h>

#include <vector>

#include "fnd/ExternalEventSource.h"

namespace webview {

// GLib's default main context served by the main run loop: its descriptors and time-outs
// join the loop's wait, its ready sources are dispatched on the loop's thread.
class GlibContextSource final : public fnd::ExternalEventSource {
 public:
  std::optional<fnd::Seconds> prepare(std::vector<pollfd>& fds) override;
  void dispatch(const pollfd* fds, std::size_t count) override;

 private:
  std::vector<GPollFD> glibFds_;
  gint maxPriority_ = 0;
  bool acquired_ = false;
};

}  // namespace webview
