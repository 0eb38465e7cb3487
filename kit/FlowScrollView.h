#pragma once
#include "ui/ScrollView.h"

// The paging scroll view inside SimScaleFlowView. Its rule is that a touch that began on a
// button is taken from the button once the user starts to drag, so a card's buttons take
// taps while a drag from them still turns the cards; the platform's scroll view already
// works that way (a control gives way to an ancestor's pan), so nothing is overridden.
class FlowScrollView : public ui::ScrollView {
 public:
  using ui::ScrollView::ScrollView;
  std::string className() const override { return "FlowScrollView"; }
};
