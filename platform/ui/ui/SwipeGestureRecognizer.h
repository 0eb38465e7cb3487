/*
 * Declares a recognizer for a fast straight stroke. Callers choose the allowed directions as a bit
 * mask and the number of fingers. The four touch callbacks in the .cpp compare the stroke with the
 * start point and time kept here.
 */
#pragma once
#include "fnd/Clock.h"
#include "ui/GestureRecognizer.h"

namespace ui {

// Bits, so several directions can be OR'ed into one mask; any one of them matching is enough.
enum SwipeDirection : unsigned {
  SwipeDirectionRight = 1 << 0,
  SwipeDirectionLeft = 1 << 1,
  SwipeDirectionUp = 1 << 2,
  SwipeDirectionDown = 1 << 3,
};

// Recognizes a quick straight stroke: 50 points along an allowed direction within 0.5 s,
// drifting less than the distance travelled across it.
class SwipeGestureRecognizer : public GestureRecognizer {
 public:
  using GestureRecognizer::GestureRecognizer;

  unsigned direction() const { return direction_; }
  void setDirection(unsigned d) { direction_ = d; }
  int numberOfTouchesRequired() const { return touchesRequired_; }
  // Clamped to at least one: a value of 0 or less becomes 1.
  void setNumberOfTouchesRequired(int n) { touchesRequired_ = n < 1 ? 1 : n; }

  void touchesBegan(const TouchList& touches, const Event& event) override;
  void touchesMoved(const TouchList& touches, const Event& event) override;
  void touchesEnded(const TouchList& touches, const Event& event) override;
  void touchesCancelled(const TouchList& touches, const Event& event) override;
  std::string className() const override { return "SwipeGestureRecognizer"; }

 private:
  // Only rightward swipes until set.
  unsigned direction_ = SwipeDirectionRight;
  int touchesRequired_ = 1;
  gfx::Point start_;
  // Timestamp of the last touchesBegan, compared with each later event's.
  fnd::Seconds startTime_{0};
};

}  // namespace ui
