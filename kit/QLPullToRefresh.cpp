/*
 * Turns an image view into the list's pull-to-refresh indicator. The constructor loads the thirty
 * frames and sets frame 1 and the loop through the QLRefreshFrames helpers. Both delegate
 * callbacks only forward to handleStateChange and handleProgress, which tests call directly.
 * layoutSubviews re-centres the view in its parent on each layout pass.
 */
#include "kit/QLPullToRefresh.h"

#include "kit/QLRefreshFrames.h"

QLPullToRefresh::QLPullToRefresh(const gfx::Rect& frame)
    : ui::ImageView(frame), images_(QLRefreshFrameImages()) {
  QLSetUpRefreshFrames(*this, images_);
}

void QLPullToRefresh::handleStateChange(unsigned state) {
  if (state == 0) {
    stopAnimating();
  } else if (state != 1) {
    startAnimating();
  }
}

void QLPullToRefresh::handleProgress(double progress, unsigned state) {
  if (state != 0 && state != 1) return;
  if (progress > 0.2 && progress < 1) {
    // Stopped first so the still frame stays on screen rather than being replaced by the loop.
    stopAnimating();
    // Maps 0.2–1 onto indices 0–19: 0.21 → 0.25 → 0 (frame 1), 0.5 → 7.5 → 7 (frame 8), 0.99 →
    // 19.75 → 19 (frame 20). Progress below 1 keeps the index under 20.
    const auto index = static_cast<std::size_t>((progress - 0.2) / 0.8 * 20);
    setImage(images_.at(index));
  } else if (progress >= 1) {
    startAnimating();
  }
}

void QLPullToRefresh::pullToRefreshViewDidChangeState(pulltorefresh::PullToRefreshView&,
                                                      unsigned state) {
  handleStateChange(state);
}

void QLPullToRefresh::pullToRefreshViewDidChangeTriggerProgress(pulltorefresh::PullToRefreshView&,
                                                                double progress, unsigned state) {
  handleProgress(progress, state);
}

void QLPullToRefresh::layoutSubviews() {
  ui::ImageView::layoutSubviews();
  QLCenterInSuperview(*this);
}
