/*
 * Scrolls content by moving its own bounds origin, driven by a pan and a pinch recognizer that are
 * built on first request. A pan moves the offset from where the drag started, rubber-banding past
 * the edges, and on release settles to a clamped or page-snapped target. A pinch scales the
 * delegate's zooming view about the content point under the fingers. settleSerial_ is shared by
 * every animation: each new offset change, zoom or gesture bumps it, so the completion of an
 * earlier animation sees a mismatch and reports no end. applyOffset is the one place here that
 * moves the bounds and tells the delegate and observers.
 */
#include "ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "ui/PanGestureRecognizer.h"
#include "ui/PinchGestureRecognizer.h"
#include "ui/ViewAnimation.h"

namespace ui {

namespace {

// Asks the scroll view whether the pan's first move goes its way, and lets the pan run
// beside the scroll view's own pinch (two fingers both pan and pinch).
class ScrollPanDirection : public GestureRecognizerDelegate {
 public:
  // Weak because the scroll view owns both the pan and this delegate; a strong pointer would form
  // a cycle.
  explicit ScrollPanDirection(std::weak_ptr<ScrollView> scrollView) : scrollView_(std::move(scrollView)) {}
  bool gestureRecognizerShouldBegin(GestureRecognizer& recognizer) override {
    auto scrollView = scrollView_.lock();
    auto& pan = static_cast<PanGestureRecognizer&>(recognizer);
    // Once the scroll view is gone, the pan is never refused.
    return !scrollView || scrollView->panMayBegin(pan.translationInView(nullptr));
  }
  bool shouldRecognizeSimultaneously(GestureRecognizer&, GestureRecognizer& other) override {
    auto scrollView = scrollView_.lock();
    // Asking for the pinch creates it if it does not exist yet.
    return scrollView && &other == scrollView->pinchGestureRecognizer().get();
  }

 private:
  std::weak_ptr<ScrollView> scrollView_;
};

}  // namespace

ScrollView::ScrollView(const gfx::Rect& frame) : View(frame) { setClipsToBounds(true); }

// Built on first request, and that request also builds the pinch, so both recognizers sit on the
// view together.
const std::shared_ptr<PanGestureRecognizer>& ScrollView::panGestureRecognizer() {
  if (!pan_) {
    pan_ = std::make_shared<PanGestureRecognizer>();
    std::weak_ptr<ScrollView> weakSelf = sharedAs<ScrollView>();
    pan_->addTarget(std::weak_ptr<const void>(weakSelf), [weakSelf](GestureRecognizer& r) {
      if (auto self = weakSelf.lock()) self->handlePan(static_cast<PanGestureRecognizer&>(r));
    });
    // Reads the current flag, so a setScrollEnabled made before this first call still applies.
    pan_->setEnabled(scrollEnabled_);
    panDirection_ = std::make_shared<ScrollPanDirection>(weakSelf);
    pan_->setDelegate(panDirection_);
    addGestureRecognizer(pan_);
    pinchGestureRecognizer();
  }
  return pan_;
}

const std::shared_ptr<PinchGestureRecognizer>& ScrollView::pinchGestureRecognizer() {
  if (!pinch_) {
    pinch_ = std::make_shared<PinchGestureRecognizer>();
    std::weak_ptr<ScrollView> weakSelf = sharedAs<ScrollView>();
    pinch_->addTarget(std::weak_ptr<const void>(weakSelf), [weakSelf](GestureRecognizer& r) {
      if (auto self = weakSelf.lock()) self->handlePinch(static_cast<PinchGestureRecognizer&>(r));
    });
    // Enabled only when a zoom range exists; min = max = 1 disables pinching.
    pinch_->setEnabled(maximumZoomScale_ > minimumZoomScale_);
    addGestureRecognizer(pinch_);
  }
  return pinch_;
}

bool ScrollView::panMayBegin(gfx::Point translation) const {
  const bool horizontal = canScrollHorizontally();
  const bool vertical = canScrollVertically();
  // With both axes scrollable, or neither, any direction may begin; with only vertical, a move of
  // (10, 3) is sideways and is refused.
  if (horizontal == vertical) return true;
  const bool sideways = std::abs(translation.x) > std::abs(translation.y);
  return horizontal ? sideways : !sideways;
}

void ScrollView::setScrollEnabled(bool e) {
  scrollEnabled_ = e;
  if (pan_) pan_->setEnabled(e);
}

void ScrollView::setContentSize(gfx::Size s) {
  // An unchanged size asks for no layout: a table that sizes its content in its own layout
  // pass would otherwise lay out for ever.
  if (s == contentSize_) return;
  contentSize_ = s;
  setNeedsLayout();
}

// E.g. offset y = -100 with a new top inset of 64 moves to -64, while an offset of -20 is kept as
// it is.
void ScrollView::setContentInset(gfx::EdgeInsets e) {
  gfx::Point before = contentOffset();
  contentInset_ = e;
  // The phone keeps the offset but never leaves it above the new top.
  if (before.y < -e.top || before.x < -e.left)
    setContentOffset({std::max(before.x, -e.left), std::max(before.y, -e.top)});
  setNeedsLayout();
}

gfx::Point ScrollView::minimumContentOffset() const { return {-contentInset_.left, -contentInset_.top}; }

// Content height 1000 in bounds 667 with no inset gives a maximum y of 333; content smaller than
// the bounds gives the minimum, so the axis cannot move.
gfx::Point ScrollView::maximumContentOffset() const {
  gfx::Size b = bounds().size;
  gfx::Point min = minimumContentOffset();
  return {std::max(min.x, contentSize_.width + contentInset_.right - b.width),
          std::max(min.y, contentSize_.height + contentInset_.bottom - b.height)};
}

gfx::Point ScrollView::clamped(gfx::Point o) const {
  gfx::Point min = minimumContentOffset(), max = maximumContentOffset();
  return {std::clamp(o.x, min.x, max.x), std::clamp(o.y, min.y, max.y)};
}

bool ScrollView::canScrollHorizontally() const {
  // alwaysBounce lets an axis drag even when its content fits.
  return alwaysBounceHorizontal_ || maximumContentOffset().x > minimumContentOffset().x;
}

bool ScrollView::canScrollVertically() const {
  return alwaysBounceVertical_ || maximumContentOffset().y > minimumContentOffset().y;
}

// The offset is the bounds origin; an unchanged origin returns early, so neither the delegate nor
// the observers hear of it.
void ScrollView::applyOffset(gfx::Point offset) {
  gfx::Rect b = bounds();
  if (b.origin == offset) return;
  setBounds({offset, b.size});
  contentOffsetDidChange();
  if (auto d = delegate()) d->scrollViewDidScroll(*this);
  notifyObservers(ScrollEvent::DidScroll);
}

void ScrollView::notifyObservers(ScrollEvent event) {
  // An observer may add another; that one hears the next event.
  const auto observers = observers_;
  for (const auto& observer : observers) observer(*this, event);
}

void ScrollView::setContentOffset(gfx::Point offset) {
  // Bumping the serial stops a running animated scroll or settle from reporting its end.
  ++settleSerial_;
  ViewAnimation::performWithoutAnimation([&] { applyOffset(offset); });
}

void ScrollView::setContentOffset(gfx::Point offset, bool animated) {
  if (!animated) {
    setContentOffset(offset);
    return;
  }
  // The completion compares this serial and reports the end only if nothing changed the offset
  // since.
  std::uint64_t serial = ++settleSerial_;
  std::weak_ptr<ScrollView> weakSelf = sharedAs<ScrollView>();
  ViewAnimation::animate(
      fnd::Seconds(kAnimatedScrollDuration), fnd::Seconds(0), ViewAnimationOptionAllowUserInteraction,
      [&] { applyOffset(offset); },
      [weakSelf, serial](bool) {
        auto self = weakSelf.lock();
        if (!self || self->settleSerial_ != serial) return;
        if (auto d = self->delegate()) d->scrollViewDidEndScrollingAnimation(*self);
      });
}

// Moves by the least amount; when the rect is larger than the bounds, the min checks run last so
// the top-left edge wins. E.g. bounds y 0..667 and rect y 600..800 give o.y = 133.
void ScrollView::scrollRectToVisible(const gfx::Rect& rect, bool animated) {
  gfx::Rect b = bounds();
  gfx::Point o = b.origin;
  if (rect.maxX() > b.maxX()) o.x += rect.maxX() - b.maxX();
  if (rect.minX() < o.x) o.x = rect.minX();
  if (rect.maxY() > b.maxY()) o.y += rect.maxY() - b.maxY();
  if (rect.minY() < o.y) o.y = rect.minY();
  setContentOffset(clamped(o), animated);
}

void ScrollView::setMinimumZoomScale(double scale) {
  minimumZoomScale_ = scale;
  if (pinch_) pinch_->setEnabled(maximumZoomScale_ > minimumZoomScale_);
}

void ScrollView::setMaximumZoomScale(double scale) {
  maximumZoomScale_ = scale;
  if (pinch_) pinch_->setEnabled(maximumZoomScale_ > minimumZoomScale_);
}

double ScrollView::clampedZoomScale(double scale) const {
  // If the maximum is below the minimum, the range collapses to the minimum.
  return std::clamp(scale, minimumZoomScale_, std::max(minimumZoomScale_, maximumZoomScale_));
}

std::shared_ptr<View> ScrollView::zoomingView() {
  auto d = delegate();
  return d ? d->viewForZooming(*this) : nullptr;
}

// `point` is in the view's unscaled coordinates and `at` is a position within the visible bounds;
// the offset puts that point at that position. E.g. point (100, 50) at scale 2 with frame origin 0
// and at (187.5, 333.5) gives the offset (12.5, -233.5).
void ScrollView::zoomAbout(View& view, double scale, gfx::Point point, gfx::Point at, bool clampOffset) {
  zoomScale_ = scale;
  view.setTransform(gfx::AffineTransform::scale(scale, scale));
  gfx::Size size = view.bounds().size;
  // Centring the scaled view at half its scaled size puts its frame origin at zero.
  view.setCenter({size.width * scale / 2, size.height * scale / 2});
  setContentSize({size.width * scale, size.height * scale});
  if (auto d = delegate()) d->scrollViewDidZoom(*this);
  gfx::Point origin = view.frame().origin;
  gfx::Point offset{origin.x + point.x * scale - at.x, origin.y + point.y * scale - at.y};
  applyOffset(clampOffset ? clamped(offset) : offset);
}

// Same serial scheme as the animated offset; only the latest zoom clears zoomBouncing_ and reports
// the end.
void ScrollView::animateZoom(View& view, double scale, gfx::Point point, gfx::Point at, fnd::Seconds duration) {
  std::uint64_t serial = ++settleSerial_;
  std::weak_ptr<ScrollView> weakSelf = sharedAs<ScrollView>();
  std::weak_ptr<View> weakView = view.sharedAs<View>();
  ViewAnimation::animate(
      duration, fnd::Seconds(0), ViewAnimationOptionAllowUserInteraction,
      [&] { zoomAbout(view, scale, point, at, true); },
      [weakSelf, weakView, serial](bool) {
        auto self = weakSelf.lock();
        if (!self || self->settleSerial_ != serial) return;
        self->zoomBouncing_ = false;
        auto zoomed = weakView.lock();
        if (auto d = self->delegate()) d->scrollViewDidEndZooming(*self, zoomed.get(), self->zoomScale_);
      });
}

void ScrollView::setZoomScale(double scale, bool animated) {
  auto view = zoomingView();
  if (!view) return;
  scale = clampedZoomScale(scale);
  // Already at the clamped scale: no animation and no delegate call.
  if (scale == zoomScale_) return;
  gfx::Rect b = bounds();
  gfx::Point origin = view->frame().origin;
  gfx::Point at{b.size.width / 2, b.size.height / 2};
  // The content point now at the middle of the bounds, in unscaled coordinates, so the zoom keeps
  // it in the middle.
  gfx::Point point{(b.origin.x + at.x - origin.x) / zoomScale_, (b.origin.y + at.y - origin.y) / zoomScale_};
  if (animated) return animateZoom(*view, scale, point, at, fnd::Seconds(kAnimatedZoomDuration));
  ++settleSerial_;
  ViewAnimation::performWithoutAnimation([&] { zoomAbout(*view, scale, point, at, true); });
}

void ScrollView::zoomToRect(const gfx::Rect& rect, bool animated) {
  auto view = zoomingView();
  if (!view) return;
  gfx::Size b = bounds().size;
  // A rect with zero width or height zooms to the maximum.
  double scale = maximumZoomScale_;
  if (rect.size.width > 0 && rect.size.height > 0)
    scale = std::min(b.width / rect.size.width, b.height / rect.size.height);
  scale = clampedZoomScale(scale);
  gfx::Point at{b.width / 2, b.height / 2};
  if (animated) return animateZoom(*view, scale, rect.center(), at, fnd::Seconds(kAnimatedZoomDuration));
  ++settleSerial_;
  ViewAnimation::performWithoutAnimation([&] { zoomAbout(*view, scale, rect.center(), at, true); });
}

void ScrollView::handlePinch(PinchGestureRecognizer& pinch) {
  auto view = zoomingView();
  if (!view) return;
  gfx::Point centre = pinch.locationInView(this);
  gfx::Point offset = contentOffset();
  switch (pinch.state()) {
    case GestureRecognizerState::Began: {
      ++settleSerial_;
      zooming_ = true;
      zoomBouncing_ = false;
      pinchStartScale_ = zoomScale_;
      gfx::Point origin = view->frame().origin;
      // Fixed at Began: the content point under the fingers stays under them while the scale
      // changes.
      pinchPoint_ = {(centre.x - origin.x) / zoomScale_, (centre.y - origin.y) / zoomScale_};
      if (auto d = delegate()) d->scrollViewWillBeginZooming(*this, view.get());
      [[fallthrough]];
    }
    case GestureRecognizerState::Changed: {
      // The pinch centre minus the offset gives its position within the visible bounds.
      pinchAt_ = {centre.x - offset.x, centre.y - offset.y};
      double wanted = pinchStartScale_ * pinch.scale();
      double scale = clampedZoomScale(wanted);
      // Past a limit the scale overshoots softly: maximum 2 with a wanted 8 gives 2·√4 = 4.
      if (bouncesZoom_ && wanted != scale) scale *= std::sqrt(wanted / scale);
      ViewAnimation::performWithoutAnimation([&] { zoomAbout(*view, scale, pinchPoint_, pinchAt_, !bouncesZoom_); });
      break;
    }
    case GestureRecognizerState::Ended:
    case GestureRecognizerState::Cancelled: {
      zooming_ = false;
      double scale = clampedZoomScale(zoomScale_);
      // Out of range after release: animate back, and zoomBouncing_ keeps the pan's end from
      // starting its own settle.
      if (scale != zoomScale_ || clamped(offset) != offset) {
        zoomBouncing_ = true;
        animateZoom(*view, scale, pinchPoint_, pinchAt_, fnd::Seconds(kSettleDuration));
      } else if (auto d = delegate()) {
        d->scrollViewDidEndZooming(*this, view.get(), zoomScale_);
      }
      break;
    }
    default:
      break;
  }
}

gfx::Point ScrollView::restingOffset(gfx::Point offset, gfx::Point velocity) const {
  // Without paging the target is just the offset pulled inside the limits.
  if (!pagingEnabled_) return clamped(offset);
  gfx::Size page = bounds().size;
  // Pages are the bounds size; page 375 with offset 400 rounds to page 1 at 375, and a flick past
  // kPagingFlickSpeed forces at least one page beyond the drag's starting page.
  auto snap = [](double o, double size, double v, double start) {
    if (size <= 0) return o;
    double nearest = std::round(o / size);
    double from = std::round(start / size);
    if (v > kPagingFlickSpeed) nearest = std::max(nearest, from + 1);
    if (v < -kPagingFlickSpeed) nearest = std::min(nearest, from - 1);
    return nearest * size;
  };
  // The argument here is the finger velocity, so negating it gives the velocity of the content
  // offset that snap expects.
  return clamped({snap(offset.x, page.width, -velocity.x, dragStartOffset_.x),
                  snap(offset.y, page.height, -velocity.y, dragStartOffset_.y)});
}

// Marks decelerating, eases out to the target and, if no later change bumped the serial, reports
// the end.
void ScrollView::settle(gfx::Point target) {
  decelerating_ = true;
  if (auto d = delegate()) d->scrollViewWillBeginDecelerating(*this);
  std::uint64_t serial = ++settleSerial_;
  std::weak_ptr<ScrollView> weakSelf = sharedAs<ScrollView>();
  ViewAnimation::animate(
      fnd::Seconds(kSettleDuration), fnd::Seconds(0),
      ViewAnimationOptionAllowUserInteraction | ViewAnimationOptionCurveEaseOut,
      [&] { applyOffset(target); },
      [weakSelf, serial](bool) {
        auto self = weakSelf.lock();
        if (!self || self->settleSerial_ != serial) return;
        self->decelerating_ = false;
        if (auto d = self->delegate()) d->scrollViewDidEndDecelerating(*self);
      });
}

void ScrollView::handlePan(PanGestureRecognizer& pan) {
  switch (pan.state()) {
    case GestureRecognizerState::Began:
      // A new drag stops any earlier animation from reporting its end.
      ++settleSerial_;
      decelerating_ = false;
      dragging_ = true;
      dragStartOffset_ = contentOffset();
      if (auto d = delegate()) d->scrollViewWillBeginDragging(*this);
      [[fallthrough]];
    case GestureRecognizerState::Changed: {
      // The pinch moves the content while it zooms.
      if (zooming_) break;
      gfx::Point t = pan.translationInView(this);
      // Each move starts from the drag-start offset minus the total translation; an axis that
      // cannot scroll stays put.
      gfx::Point o = dragStartOffset_;
      if (canScrollHorizontally()) o.x -= t.x;
      if (canScrollVertically()) o.y -= t.y;
      gfx::Point inside = clamped(o);
      // Past the edges the content follows at half speed, or not at all without bounce.
      o = bounces_ ? gfx::Point{inside.x + (o.x - inside.x) / 2, inside.y + (o.y - inside.y) / 2} : inside;
      ViewAnimation::performWithoutAnimation([&] { applyOffset(o); });
      break;
    }
    case GestureRecognizerState::Ended:
    case GestureRecognizerState::Cancelled: {
      // Observers hear this on every release, even during a pinch.
      notifyObservers(ScrollEvent::WillEndDragging);
      dragging_ = false;
      // While a pinch runs or bounces back, the zoom animation owns the offset.
      if (zooming_ || zoomBouncing_) break;
      gfx::Point v = pan.velocityInView(this);
      // Finger velocity is negated into content velocity; an axis that cannot scroll gives 0.
      gfx::Point velocity{canScrollHorizontally() ? -v.x : 0, canScrollVertically() ? -v.y : 0};
      gfx::Point target = restingOffset(contentOffset(), {-velocity.x, -velocity.y});
      if (auto d = delegate()) d->scrollViewWillEndDragging(*this, velocity, target);
      // Decelerate only when the target differs; the delegate may read the target before the
      // settle begins.
      bool decelerate = target != contentOffset();
      if (auto d = delegate()) d->scrollViewDidEndDragging(*this, decelerate);
      if (decelerate) settle(target);
      break;
    }
    default:
      break;
  }
}

}  // namespace ui
