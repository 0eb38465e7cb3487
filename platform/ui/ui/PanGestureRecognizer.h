#pragma once
#include <deque>
#include <limits>

#include "fnd/Clock.h"
#include "ui/GestureRecognizer.h"

namespace ui {

// Begins once the fingers have moved 10 points from where they came down; reports the
// translation from that touch-down point and the velocity over the last 0.1 s.
class PanGestureRecognizer : public GestureRecognizer {
 public:
  using GestureRecognizer::GestureRecognizer;

  std::size_t minimumNumberOfTouches() const { return minTouches_; }
  void setMinimumNumberOfTouches(std::size_t n) { minTouches_ = n < 1 ? 1 : n; }
  std::size_t maximumNumberOfTouches() const { return maxTouches_; }
  void setMaximumNumberOfTouches(std::size_t n) { maxTouches_ = n; }

  // In the coordinates of `view` (null: the window).
  gfx::Point translationInView(const View* view) const;
  void setTranslation(gfx::Point translation, const View* view);
  // Points per second.
  gfx::Point velocityInView(const View* view) const;

  bool isContinuous() const override { return true; }
  void touchesBegan(const TouchList& touches, const Event& event) override;
  void touchesMoved(const TouchList& touches, const Event& event) override;
  void touchesEnded(const TouchList& touches, const Event& event) override;
  void touchesCancelled(const TouchList& touches, const Event& event) override;
  void reset() override;
  std::string className() const override { return "PanGestureRecognizer"; }

 private:
  struct Sample {
    fnd::Seconds time;
    gfx::Point location;  // window
  };
  void addSample(const Event& event);
  gfx::Point vectorInView(gfx::Point windowVector, const View* view) const;

  std::size_t minTouches_ = 1;
  std::size_t maxTouches_ = std::numeric_limits<std::size_t>::max();
  gfx::Point origin_;  // window
  std::deque<Sample> samples_;
  gfx::Point velocity_;  // window, points per second
};

}  // namespace ui
