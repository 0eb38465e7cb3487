/*
 * Loads the shared refresh frames into the image view when it is built, and on every layout pass
 * re-centres it in its parent after the base layout has run.
 */
#include "kit/QLInfiniteIndicator.h"

#include "kit/QLRefreshFrames.h"

QLInfiniteIndicator::QLInfiniteIndicator(const gfx::Rect& frame) : ui::ImageView(frame) {
  QLSetUpRefreshFrames(*this, QLRefreshFrameImages());
}

void QLInfiniteIndicator::layoutSubviews() {
  ui::ImageView::layoutSubviews();
  QLCenterInSuperview(*this);
}
