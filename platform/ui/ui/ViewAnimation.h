#pragma once
#include <functional>
#include <memory>
#include <string>

#include "fnd/Clock.h"
#include "ui/AnimationValue.h"

namespace ui {

class Layer;
class LayerAnimation;
class View;

enum ViewAnimationOptions : unsigned {
  ViewAnimationOptionNone = 0,
  ViewAnimationOptionLayoutSubviews = 1 << 0,
  ViewAnimationOptionAllowUserInteraction = 1 << 1,
  ViewAnimationOptionBeginFromCurrentState = 1 << 2,
  ViewAnimationOptionRepeat = 1 << 3,
  ViewAnimationOptionAutoreverse = 1 << 4,
  ViewAnimationOptionCurveEaseInOut = 0 << 16,
  ViewAnimationOptionCurveEaseIn = 1 << 16,
  ViewAnimationOptionCurveEaseOut = 2 << 16,
  ViewAnimationOptionCurveLinear = 3 << 16,
  // The keyboard's own curve, which the phone names by number only: 7 in the keyboard
  // notifications' curve value, 7 << 16 as an option. It starts fast and settles softly.
  ViewAnimationOptionCurveKeyboard = 7 << 16,
};

using AnimationCompletion = std::function<void(bool finished)>;

// The phone's block animations of views. Inside `animations`, changes of a view's frame,
// bounds, centre, transform, alpha and background colour take effect at once in the model
// and move on screen over `duration` after `delay`. The completion runs after every moved
// property has arrived (finished) or been replaced or removed (not finished), and always
// later than the call, even when nothing moved. Views moved by an animation without
// AllowUserInteraction take no touches until it ends.
class ViewAnimation {
 public:
  static void animate(fnd::Seconds duration, fnd::Seconds delay, unsigned options,
                      const std::function<void()>& animations, AnimationCompletion completion = {});
  static void animate(fnd::Seconds duration, const std::function<void()>& animations,
                      AnimationCompletion completion = {});
  static void performWithoutAnimation(const std::function<void()>& actions);
  static bool areAnimationsEnabled();
  static void setAnimationsEnabled(bool enabled);
  // True while an animation block is being run.
  static bool isInsideAnimationBlock();

  // The layer asks, for a property of a view's layer that changed from `oldValue`.
  static std::shared_ptr<LayerAnimation> actionForViewLayer(Layer& layer, const std::string& key,
                                                           const AnimationValue& oldValue);
};

}  // namespace ui
