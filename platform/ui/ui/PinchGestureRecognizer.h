#pragma once
#include <string>

#include "ui/GestureRecognizer.h"

namespace ui {

// Two fingers moving apart or together. Begins once the distance between them has changed
// by 10 points; the scale is the distance now over the distance when the second finger
// came down, so a pinch from 100 points apart to 200 reads 2 whatever it passed through.
// Ends when either finger lifts; a single finger never begins it.
class PinchGestureRecognizer : public GestureRecognizer {
 public:
  using GestureRecognizer::GestureRecognizer;

  double scale() const { return scale_; }

  bool isContinuous() const override { return true; }
  void touchesBegan(const TouchList& touches, const Event& event) override;
  void touchesMoved(const TouchList& touches, const Event& event) override;
  void touchesEnded(const TouchList& touches, const Event& event) override;
  void touchesCancelled(const TouchList& touches, const Event& event) override;
  void reset() override;
  std::string className() const override { return "PinchGestureRecognizer"; }

 private:
  double spread() const;

  double startSpread_ = 0;
  double scale_ = 1;
};

}  // namespace ui
