#pragma once
#include <functional>
#include <optional>

#include "fnd/Clock.h"
#include "ui/TimingFunction.h"

namespace ui {

class LayerAnimation;

// Groups layer changes: their implicit animations share a duration and a timing function,
// can be switched off, and a completion runs once every animation added while the
// transaction was open has stopped (always later, never inside commit()).
class Transaction {
 public:
  static void begin();
  static void commit();

  static bool disableActions();
  static void setDisableActions(bool disable);
  // 0.25 s unless set.
  static fnd::Seconds animationDuration();
  static void setAnimationDuration(fnd::Seconds d);
  static std::optional<TimingFunction> animationTimingFunction();
  static void setAnimationTimingFunction(std::optional<TimingFunction> f);
  static void setCompletionBlock(std::function<void()> block);
  // Runs the changes in a transaction of their own with actions disabled.
  static void withoutActions(const std::function<void()>& changes);

  // The layer reports each animation it takes, so the open transactions can wait for it.
  static void animationAdded(LayerAnimation& animation);
};

}  // namespace ui
