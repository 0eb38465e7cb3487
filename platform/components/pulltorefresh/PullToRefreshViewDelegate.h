#pragma once

namespace pulltorefresh {

class PullToRefreshView;

// Hears the pull of a pull-to-refresh header: its state (0 none, 1 triggered, 2 loading)
// and its trigger progress (0 at rest, 1 at the trigger distance, more when pulled further).
class PullToRefreshViewDelegate {
 public:
  virtual ~PullToRefreshViewDelegate() = default;
  virtual void pullToRefreshViewDidChangeState(PullToRefreshView& /*view*/, unsigned /*state*/) {}
  virtual void pullToRefreshViewDidChangeTriggerProgress(PullToRefreshView& /*view*/,
                                                         double /*progress*/, unsigned /*state*/) {}
};

}  // namespace pulltorefresh
