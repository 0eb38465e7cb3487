/*
 * Recognizes a tap sequence from the touches it is fed. touchesBegan notes where the first finger
 * landed and the most fingers down at once. Moving more than 10 points, or adding more fingers
 * than required, fails the gesture. Each lift of the last finger counts one tap. The gesture is
 * recognized when the count is reached; otherwise a timer fails it unless another touch begins in
 * time. reset clears the count and the timer for the next sequence.
 */
#include "ui/TapGestureRecognizer.h"

#include <cmath>

#include "fnd/RunLoop.h"

namespace ui {

namespace {
constexpr double kAllowableMovement = 10;
constexpr double kTapInterval = 0.35;
}  // namespace

TapGestureRecognizer::~TapGestureRecognizer() { cancelTimer(); }

void TapGestureRecognizer::cancelTimer() {
  if (timer_) timer_->cancel();
  timer_.reset();
}

void TapGestureRecognizer::touchesBegan(const TouchList&, const Event&) {
  // A new touch cancels the pending timer, so a second tap that begins within the interval keeps
  // the sequence alive.
  cancelTimer();
  if (numberOfTouches() == 1) start_ = locationInView(nullptr);
  maxTouches_ = std::max(maxTouches_, numberOfTouches());
  if (numberOfTouches() > static_cast<std::size_t>(touchesRequired_)) setState(GestureRecognizerState::Failed);
}

void TapGestureRecognizer::touchesMoved(const TouchList&, const Event&) {
  gfx::Point p = locationInView(nullptr);
  if (std::hypot(p.x - start_.x, p.y - start_.y) > kAllowableMovement) setState(GestureRecognizerState::Failed);
}

void TapGestureRecognizer::touchesEnded(const TouchList& touches, const Event& event) {
  // Runs the movement check once more at the lift point, so a finger that slid away between moves
  // still fails the gesture.
  touchesMoved(touches, event);
  if (state() != GestureRecognizerState::Possible) return;
  // The lifted touch still counts here; the tap ends with the last finger.
  if (numberOfTouches() > 1) return;
  // For example, if two fingers are required but only one was ever down during this tap, the
  // gesture fails.
  if (maxTouches_ != static_cast<std::size_t>(touchesRequired_)) {
    setState(GestureRecognizerState::Failed);
    return;
  }
  // Cleared so that the next tap of the sequence counts its own fingers.
  maxTouches_ = 0;
  if (++taps_ >= tapsRequired_) {
    setState(GestureRecognizerStateRecognized);
    return;
  }
  // The timer holds only a weak reference, so if it fires after the recognizer is gone it does
  // nothing.
  std::weak_ptr<GestureRecognizer> weak = weak_from_this();
  timer_ = fnd::mainQueue().after(fnd::Seconds(kTapInterval), [weak] {
    if (auto self = weak.lock()) self->setState(GestureRecognizerState::Failed);
  });
}

void TapGestureRecognizer::touchesCancelled(const TouchList&, const Event&) {
  setState(GestureRecognizerState::Failed);
}

void TapGestureRecognizer::reset() {
  cancelTimer();
  taps_ = 0;
  maxTouches_ = 0;
  GestureRecognizer::reset();
}

// Also reports engaged between the taps of a multi-tap sequence, once any tap has counted.
bool TapGestureRecognizer::isEngaged() const { return GestureRecognizer::isEngaged() || taps_ > 0; }

}  // namespace ui
