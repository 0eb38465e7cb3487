#pragma once

#include "ui/View.h"

namespace pulltorefresh {

// The area that hosts the app's own indicator views. It spans its header or footer, and
// when its size changes its subviews lay out again, so an indicator can keep itself centred.
class BackgroundView : public ui::View {
 public:
  using ui::View::View;
  void layoutSubviews() override;
  std::string className() const override { return "PullToRefreshBackgroundView"; }
};

}  // namespace pulltorefresh
