/*
 * Builds the card's backing plate from two full-size subviews: a half-transparent black layer
 * under an opaque white one. make adds them in that order, setFrame keeps both filling the view,
 * and blur fades the white layer to 0.96 so the dark plate tints through.
 */
#include "kit/QLBlurView.h"

#include "ui/ViewAnimation.h"

QLBlurView::QLBlurView(const gfx::Rect& frame)
    : ui::View(frame),
      toolbar_(std::make_shared<ui::View>(gfx::Rect{{0, 0}, frame.size})),
      backgroundView_(std::make_shared<ui::View>(gfx::Rect{{0, 0}, frame.size})) {
  toolbar_->setBackgroundColor(kPlateColor);
  toolbar_->setUserInteractionEnabled(false);
  backgroundView_->setBackgroundColor(gfx::Color::whiteColor());
  backgroundView_->setAlpha(1);
  backgroundView_->setUserInteractionEnabled(false);
}

// Use this rather than the constructor alone, which leaves both layers unattached.
std::shared_ptr<QLBlurView> QLBlurView::make(const gfx::Rect& frame) {
  auto view = std::make_shared<QLBlurView>(frame);
  view->insertSubview(view->toolbar_, 0);
  view->insertSubviewAbove(view->backgroundView_, view->toolbar_.get());
  return view;
}

void QLBlurView::setFrame(const gfx::Rect& frame) {
  ui::View::setFrame(frame);
  if (!toolbar_) return;
  toolbar_->setFrame({{0, 0}, frame.size});
  backgroundView_->setFrame({{0, 0}, frame.size});
}

void QLBlurView::blur() {
  // Capturing a copy of the pointer keeps the white layer alive for the whole animation.
  auto background = backgroundView_;
  ui::ViewAnimation::animate(fnd::Seconds(kBlurDuration), [background] { background->setAlpha(kBlurredAlpha); });
}
