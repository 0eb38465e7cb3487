#pragma once

namespace pulltorefresh {

// An indicator the loading-more area starts while more rows load and stops afterwards.
class AnimatedIndicator {
 public:
  virtual ~AnimatedIndicator() = default;
  virtual void startIndicatorAnimation() = 0;
  virtual void stopIndicatorAnimation() = 0;
};

}  // namespace pulltorefresh
