/*
 * Puts a dark box with a spinning wheel over a view and takes it away again. The static helpers
 * add an overlay, find the topmost one that is not leaving, and hide it. box() and indicator()
 * build their views on first use, and layoutSubviews centres them. show and hide each bump
 * fadeSerial_ and set leaving_: a fade-out completion that finds a newer serial leaves the overlay
 * in place, and from the moment hide starts, overlayForView no longer finds it.
 */
#include "progressoverlay/ProgressOverlay.h"

#include <cmath>

#include "gfx/Color.h"
#include "ui/ActivityIndicatorView.h"
#include "ui/Layer.h"
#include "ui/ViewAnimation.h"

namespace progressoverlay {

// The overlay starts with the view's bounds as its frame, and its autoresizing mask keeps it
// covering the view when the view resizes.
std::shared_ptr<ProgressOverlay> ProgressOverlay::showOverlayAddedTo(ui::View& view, bool animated) {
  auto overlay = std::make_shared<ProgressOverlay>(view.bounds());
  view.addSubview(overlay);
  overlay->show(animated);
  return overlay;
}

bool ProgressOverlay::hideOverlayForView(ui::View& view, bool animated) {
  auto overlay = overlayForView(view);
  if (!overlay) return false;
  overlay->hide(animated);
  return true;
}

std::shared_ptr<ProgressOverlay> ProgressOverlay::overlayForView(const ui::View& view) {
  const auto& subviews = view.subviews();
  // Walking from the last subview finds the topmost overlay first. Overlays that are leaving are
  // skipped, so a second hide does not reach one that is already fading out.
  for (auto it = subviews.rbegin(); it != subviews.rend(); ++it) {
    auto overlay = std::dynamic_pointer_cast<ProgressOverlay>(*it);
    if (overlay && !overlay->leaving_) return overlay;
  }
  return nullptr;
}

ProgressOverlay::ProgressOverlay(const gfx::Rect& frame) : View(frame) {
  setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
  // Only the box is visible, but the overlay's full frame still stands over the view below.
  setBackgroundColor(gfx::Color::clear());
}

const std::shared_ptr<ui::View>& ProgressOverlay::box() {
  // Built on the first call, with the indicator inside it and itself added to the overlay.
  // setNeedsLayout makes the next layout pass centre it.
  if (!box_) {
    box_ = std::make_shared<ui::View>();
    box_->setBackgroundColor(gfx::Color::rgb(0, 0, 0, 0.8));
    box_->layer()->setCornerRadius(kBoxCornerRadius);
    box_->addSubview(indicator());
    addSubview(box_);
    setNeedsLayout();
  }
  return box_;
}

const std::shared_ptr<ui::ActivityIndicatorView>& ProgressOverlay::indicator() {
  if (!indicator_) indicator_ = std::make_shared<ui::ActivityIndicatorView>(ui::ActivityIndicatorViewStyle::WhiteLarge);
  return indicator_;
}

// Example: a 37-point wheel gives a 77-point box. On 375 × 667 the origin is (149, 295); on 320 ×
// 480 it is floor(121.5), floor(201.5), which is (121, 201).
void ProgressOverlay::layoutSubviews() {
  View::layoutSubviews();
  gfx::Size wheel = indicator()->sizeThatFits({});
  gfx::Size side{wheel.width + 2 * kBoxMargin, wheel.height + 2 * kBoxMargin};
  gfx::Size own = bounds().size;
  // Whole points, so the wheel is drawn sharp.
  box()->setFrame({std::floor((own.width - side.width) / 2), std::floor((own.height - side.height) / 2), side.width,
                   side.height});
  // indicator_ is already set here, because box() above created it through indicator().
  indicator_->setFrame({kBoxMargin, kBoxMargin, wheel.width, wheel.height});
}

void ProgressOverlay::show(bool animated) {
  // The new serial makes the completion of an earlier animated hide see a mismatch, so the overlay
  // stays.
  ++fadeSerial_;
  leaving_ = false;
  // Ensures the box and wheel exist before they are shown.
  box();
  indicator()->startAnimating();
  if (!animated) {
    ui::ViewAnimation::performWithoutAnimation([&] { setAlpha(1); });
    return;
  }
  // Set outside any animation, so the fade starts from transparent even if the overlay was
  // visible.
  ui::ViewAnimation::performWithoutAnimation([&] { setAlpha(0); });
  ui::ViewAnimation::animate(fnd::Seconds(kFadeDuration), [&] { setAlpha(1); });
}

void ProgressOverlay::hide(bool animated) {
  // The completion compares against this value to know whether a show or hide came after this one.
  std::uint64_t serial = ++fadeSerial_;
  leaving_ = true;
  if (!animated) {
    indicator()->stopAnimating();
    removeFromSuperview();
    return;
  }
  // The completion holds only a weak pointer, so it does not keep the overlay alive. It does
  // nothing if the overlay is gone.
  std::weak_ptr<ProgressOverlay> weakSelf = sharedAs<ProgressOverlay>();
  ui::ViewAnimation::animate(
      fnd::Seconds(kFadeDuration), [&] { setAlpha(0); },
      [weakSelf, serial](bool) {
        auto self = weakSelf.lock();
        if (!self || self->fadeSerial_ != serial) return;
        self->indicator()->stopAnimating();
        self->removeFromSuperview();
      });
}

}  // namespace progressoverlay
