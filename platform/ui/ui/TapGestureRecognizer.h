#pragma once
#include <memory>

#include "ui/GestureRecognizer.h"

namespace fnd {
class Cancellable;
}

namespace ui {

// Recognizes when the required number of fingers tap the required number of times, each
// tap following the last within 0.35 s and no finger moving more than 10 points.
class TapGestureRecognizer : public GestureRecognizer {
 public:
  using GestureRecognizer::GestureRecognizer;
  ~TapGestureRecognizer() override;

  int numberOfTapsRequired() const { return tapsRequired_; }
  void setNumberOfTapsRequired(int n) { tapsRequired_ = n < 1 ? 1 : n; }
  int numberOfTouchesRequired() const { return touchesRequired_; }
  void setNumberOfTouchesRequired(int n) { touchesRequired_ = n < 1 ? 1 : n; }

  void touchesBegan(const TouchList& touches, const Event& event) override;
  void touchesMoved(const TouchList& touches, const Event& event) override;
  void touchesEnded(const TouchList& touches, const Event& event) override;
  void touchesCancelled(const TouchList& touches, const Event& event) override;
  void reset() override;
  bool isEngaged() const override;
  std::string className() const override { return "TapGestureRecognizer"; }

 private:
  void cancelTimer();

  int tapsRequired_ = 1;
  int touchesRequired_ = 1;
  int taps_ = 0;
  std::size_t maxTouches_ = 0;
  gfx::Point start_;
  std::shared_ptr<fnd::Cancellable> timer_;
};

}  // namespace ui
