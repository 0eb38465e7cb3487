/*
 * Recognizes a press held by exactly the required number of touches. At that count the start point
 * is recorded and a timer is scheduled on the main queue; if the press is still possible and
 * touched when it fires, the state becomes Began. Moving too far or lifting before then fails it;
 * afterwards moves report Changed and lifting ends it.
 */
#include "ui/LongPressGestureRecognizer.h"

#include <cmath>

#include "fnd/RunLoop.h"

namespace ui {

LongPressGestureRecognizer::~LongPressGestureRecognizer() { cancelTimer(); }

void LongPressGestureRecognizer::cancelTimer() {
  if (timer_) timer_->cancel();
  timer_.reset();
}

void LongPressGestureRecognizer::touchesBegan(const TouchList&, const Event&) {
  if (state() != GestureRecognizerState::Possible) return;
  // More touches than required, e.g. two when one is required, fail at once.
  if (numberOfTouches() > static_cast<std::size_t>(touchesRequired_)) {
    cancelTimer();
    setState(GestureRecognizerState::Failed);
    return;
  }
  // Too few touches so far: wait for more without starting the timer.
  if (numberOfTouches() != static_cast<std::size_t>(touchesRequired_)) return;
  start_ = locationInView(nullptr);
  // The block holds only a weak reference, so it does nothing if the recognizer is gone.
  std::weak_ptr<GestureRecognizer> weak = weak_from_this();
  timer_ = fnd::mainQueue().after(minimumDuration_, [weak] {
    auto self = weak.lock();
    if (self && self->state() == GestureRecognizerState::Possible && self->numberOfTouches() > 0) {
      self->setState(GestureRecognizerState::Began);
    }
  });
}

void LongPressGestureRecognizer::touchesMoved(const TouchList&, const Event&) {
  if (state() == GestureRecognizerState::Possible) {
    gfx::Point p = locationInView(nullptr);
    // Straight-line distance: a move of (6, 8) is 10, not over the default 10, so the press stays
    // possible.
    if (std::hypot(p.x - start_.x, p.y - start_.y) > allowableMovement_) {
      cancelTimer();
      setState(GestureRecognizerState::Failed);
    }
  } else {
    setState(GestureRecognizerState::Changed);
  }
}

void LongPressGestureRecognizer::touchesEnded(const TouchList&, const Event&) {
  cancelTimer();
  // Lifting before the timer fires fails the press; after it, the press ends.
  setState(state() == GestureRecognizerState::Possible ? GestureRecognizerState::Failed
                                                       : GestureRecognizerState::Ended);
}

void LongPressGestureRecognizer::touchesCancelled(const TouchList&, const Event&) {
  cancelTimer();
  setState(state() == GestureRecognizerState::Possible ? GestureRecognizerState::Failed
                                                       : GestureRecognizerState::Cancelled);
}

void LongPressGestureRecognizer::reset() {
  cancelTimer();
  GestureRecognizer::reset();
}

}  // namespace ui
