/*
 * Builds two rounded buttons, praise and comment, side by side and lazily on first use; each tap
 * calls its block if one is set. setPraise swaps the praise button's image and, only when praising
 * with animation, runs a three-step scale bounce. The button background comes from ql_roundedImage
 * under the key "status-button", so the rounded look is a drawn image, not clipping.
 */
#include "features/feed/QLStatusCellOperationView.h"

#include "core/util/Image+SimCategory.h"
#include "core/util/ImageView+QLRoundedCorners.h"
#include "core/util/SimImageCache.h"
#include "kit/View+HitTestExtensions.h"
#include "ui/Button.h"
#include "ui/ViewAnimation.h"

namespace {
constexpr double kButtonWidth = 42;
constexpr double kButtonHeight = 27;
}  // namespace

QLStatusCellOperationView::QLStatusCellOperationView(const gfx::Rect& frame) : ui::View(frame) {}

// Subviews need their superview owned, which a constructor is not yet.
void QLStatusCellOperationView::makeSubviews() {
  if (madeSubviews_) return;
  madeSubviews_ = true;
  // The praise button sits at x 15 and the comment button 9 after its right edge: 15 + 42 + 9 =
  // 66.
  praiseButton_ = buttonWithImage(unPraiseImage(), 15, [this] {
    if (didClickPraiseButtonBlock_) didClickPraiseButtonBlock_();
  });
  commentButton_ = buttonWithImage(SimImageCache::imageNamed("btn_status_comment", true),
                                   praiseButton_->frame().maxX() + 9, [this] {
                                     if (didClickCommentButtonBlock_) didClickCommentButtonBlock_();
                                   });
}

std::shared_ptr<ui::Button> QLStatusCellOperationView::buttonWithImage(
    std::shared_ptr<const gfx::Image> image, double x, std::function<void()> action) {
  // Inside makeSubviews the flag is already set, so this call returns at once.
  makeSubviews();
  auto button = std::make_shared<ui::Button>(ui::ButtonType::Custom,
                                             gfx::Rect{x, 0, kButtonWidth, kButtonHeight});
  button->setImage(std::move(image));
  // Drawn once for every button of every cell: no clipping while the feed scrolls.
  button->setBackgroundImage(ql_roundedImage("status-button", imageWithColor(gfx::Color::whiteColor()),
                                             {kButtonWidth, kButtonHeight},
                                             {kButtonHeight / 2, gfx::Color::rgb(218, 221, 223), 0.5}));
  // The button is this view's own: its action never outlives the view.
  button->addTarget(button, [action = std::move(action)](ui::Control&, const ui::Event*) { action(); },
                    ui::ControlEventTouchUpInside);
  // The touch area grows by 10 above and below and 25 on each side: 92 by 47 around a 42 by 27
  // button.
  setHitTestEdgeInsets(*button, {-10, -25, -10, -25});
  addSubview(button);
  return button;
}

std::shared_ptr<const gfx::Image> QLStatusCellOperationView::praiseImage() {
  return SimImageCache::imageNamed("btn_status_praised", true);
}

std::shared_ptr<const gfx::Image> QLStatusCellOperationView::unPraiseImage() {
  return SimImageCache::imageNamed("btn_status_unpraise", true);
}

void QLStatusCellOperationView::setPraise(bool praised, bool animate) {
  makeSubviews();
  // The image changes whether or not it animates; un-praising never animates.
  praiseButton_->setImage(praised ? praiseImage() : unPraiseImage());
  if (praised && animate) praiseAnimation();
}

void QLStatusCellOperationView::praiseAnimation() {
  makeSubviews();
  // A weak reference, so pending animation steps don't keep the button alive.
  std::weak_ptr<ui::Button> weak = praiseButton_;
  auto step = [weak](double scale) {
    return [weak, scale] {
      if (auto button = weak.lock()) button->setTransform(gfx::AffineTransform::scale(scale, scale));
    };
  };
  const unsigned options = ui::ViewAnimationOptionBeginFromCurrentState;
  // The scale goes to 1.2, then 0.9, then back to 1.0, 0.2 s per step and 0.6 s in all. Each step
  // starts in the one before it's completion, and each begins from the current state.
  ui::ViewAnimation::animate(fnd::Seconds(0.2), fnd::Seconds(0), options, step(1.2), [=](bool) {
    ui::ViewAnimation::animate(fnd::Seconds(0.2), fnd::Seconds(0), options, step(0.9), [=](bool) {
      ui::ViewAnimation::animate(fnd::Seconds(0.2), fnd::Seconds(0), options, step(1.0));
    });
  });
}
