#pragma once
#include <memory>

#include "pulltorefresh/AnimatedIndicator.h"
#include "ui/ImageView.h"

// The loading-more indicator of the app's lists: the same looping frames as the
// pull-to-refresh indicator, started and stopped by the loading-more area it sits in, and
// kept centred in its parent.
class QLInfiniteIndicator : public ui::ImageView, public pulltorefresh::AnimatedIndicator {
 public:
  explicit QLInfiniteIndicator(const gfx::Rect& frame);

  void startIndicatorAnimation() override { startAnimating(); }
  void stopIndicatorAnimation() override { stopAnimating(); }
  void layoutSubviews() override;
  std::string className() const override { return "QLInfiniteIndicator"; }
};
