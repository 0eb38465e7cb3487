/*
 * Declares the long-press recognizer with its tunable duration, movement tolerance and touch
 * count, and the handle of its pending timer.
 */
#pragma once
#include <memory>

#include "fnd/Clock.h"
#include "ui/GestureRecognizer.h"

namespace fnd {
class Cancellable;
}

namespace ui {

// Begins when the fingers have stayed down (within the allowable movement) for the
// minimum duration; changes as they move; ends when they lift.
class LongPressGestureRecognizer : public GestureRecognizer {
 public:
  using GestureRecognizer::GestureRecognizer;
  ~LongPressGestureRecognizer() override;

  fnd::Seconds minimumPressDuration() const { return minimumDuration_; }
  void setMinimumPressDuration(fnd::Seconds d) { minimumDuration_ = d; }
  double allowableMovement() const { return allowableMovement_; }
  void setAllowableMovement(double m) { allowableMovement_ = m; }
  int numberOfTouchesRequired() const { return touchesRequired_; }
  // Counts below one, zero and negatives included, become one.
  void setNumberOfTouchesRequired(int n) { touchesRequired_ = n < 1 ? 1 : n; }

  bool isContinuous() const override { return true; }
  void touchesBegan(const TouchList& touches, const Event& event) override;
  void touchesMoved(const TouchList& touches, const Event& event) override;
  void touchesEnded(const TouchList& touches, const Event& event) override;
  void touchesCancelled(const TouchList& touches, const Event& event) override;
  void reset() override;
  std::string className() const override { return "LongPressGestureRecognizer"; }

 private:
  void cancelTimer();

  // Defaults: half a second, 10 of movement, one touch.
  fnd::Seconds minimumDuration_{0.5};
  double allowableMovement_ = 10;
  int touchesRequired_ = 1;
  gfx::Point start_;
  // The pending begin timer; empty when none is scheduled, and reset by cancelTimer.
  std::shared_ptr<fnd::Cancellable> timer_;
};

}  // namespace ui
