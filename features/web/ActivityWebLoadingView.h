#pragma once
#include <string>

#include "ui/View.h"

// The question web view's loading bar: a plain strip whose colour is its tint colour, so
// setting the tint is all a caller does to colour it.
class ActivityWebLoadingView : public ui::View {
 public:
  explicit ActivityWebLoadingView(const gfx::Rect& frame = {});

  void tintColorDidChange() override;
  std::string className() const override { return "ActivityWebLoadingView"; }
};
