/*
 * Makes every subview lay out again each time this view lays out, even when the subview's own size
 * stays the same.
 */
#include "pulltorefresh/BackgroundView.h"

namespace pulltorefresh {

void BackgroundView::layoutSubviews() {
  for (const auto& subview : subviews()) {
    subview->setNeedsLayout();
    subview->layoutIfNeeded();
  }
}

}  // namespace pulltorefresh
