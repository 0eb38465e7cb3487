/*
 * Tracks the distance between the first two touches. The gesture fails on a third touch, or on a
 * lift before it has begun. It reports scale as the current distance over the distance taken when
 * the second touch landed.
 */
#include "ui/PinchGestureRecognizer.h"

#include <cmath>

namespace ui {

namespace {
constexpr double kSpreadHysteresis = 10;
}  // namespace

double PinchGestureRecognizer::spread() const {
  if (numberOfTouches() < 2) return 0;
  gfx::Point a = locationOfTouch(0, nullptr);
  gfx::Point b = locationOfTouch(1, nullptr);
  return std::hypot(b.x - a.x, b.y - a.y);
}

void PinchGestureRecognizer::touchesBegan(const TouchList&, const Event&) {
  if (state() != GestureRecognizerState::Possible) return;
  // A third finger fails the gesture.
  if (numberOfTouches() > 2) return setState(GestureRecognizerState::Failed);
  if (numberOfTouches() == 2) startSpread_ = spread();
}

void PinchGestureRecognizer::touchesMoved(const TouchList&, const Event&) {
  // One finger alone, or two that landed at the same point (a spread of 0), leaves nothing to
  // divide by.
  if (numberOfTouches() < 2 || startSpread_ <= 0) return;
  double now = spread();
  if (state() == GestureRecognizerState::Possible) {
    // From a start of 100 points, the gesture begins at 110 or 90, with a scale of 1.1 or 0.9 at
    // once.
    if (std::abs(now - startSpread_) < kSpreadHysteresis) return;
    scale_ = now / startSpread_;
    setState(GestureRecognizerState::Began);
  } else {
    scale_ = now / startSpread_;
    setState(GestureRecognizerState::Changed);
  }
}

void PinchGestureRecognizer::touchesEnded(const TouchList&, const Event&) {
  if (state() == GestureRecognizerState::Began || state() == GestureRecognizerState::Changed) {
    setState(GestureRecognizerState::Ended);
  } else if (state() == GestureRecognizerState::Possible) {
    setState(GestureRecognizerState::Failed);
  }
}

void PinchGestureRecognizer::touchesCancelled(const TouchList&, const Event&) {
  setState(state() == GestureRecognizerState::Possible ? GestureRecognizerState::Failed
                                                       : GestureRecognizerState::Cancelled);
}

void PinchGestureRecognizer::reset() {
  // Back to no start spread and a scale of 1, ready for the next gesture.
  startSpread_ = 0;
  scale_ = 1;
  GestureRecognizer::reset();
}

}  // namespace ui
