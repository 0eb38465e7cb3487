#include "ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "ui/PanGestureRecognizer.h"
#include "ui/ViewAnimation.h"

namespace ui {

namespace {

// Asks the scroll view whether the pan's first move goes its way.
class ScrollPanDirection : public GestureRecognizerDelegate {
 public:
  explicit ScrollPanDirection(std::weak_ptr<ScrollView> scrollView) : scrollView_(std::move(scrollView)) {}
  bool gestureRecognizerShouldBegin(GestureRecognizer& recognizer) override {
    auto scrollView = scrollView_.lock();
    auto& pan = static_cast<PanGestureRecognizer&>(recognizer);
    return !scrollView || scrollView->panMayBegin(pan.translationInView(nullptr));
  }

 private:
  std::weak_ptr<ScrollView> scrollView_;
};

}  // namespace

ScrollView::ScrollView(const gfx::Rect& frame) : View(frame) { setClipsToBounds(true); }

const std::shared_ptr<PanGestureRecognizer>& ScrollView::panGestureRecognizer() {
  if (!pan_) {
    pan_ = std::make_shared<PanGestureRecognizer>();
    std::weak_ptr<ScrollView> weakSelf = sharedAs<ScrollView>();
    pan_->addTarget(std::weak_ptr<const void>(weakSelf), [weakSelf](GestureRecognizer& r) {
      if (auto self = weakSelf.lock()) self->handlePan(static_cast<PanGestureRecognizer&>(r));
    });
    pan_->setEnabled(scrollEnabled_);
    panDirection_ = std::make_shared<ScrollPanDirection>(weakSelf);
    pan_->setDelegate(panDirection_);
    addGestureRecognizer(pan_);
  }
  return pan_;
}

bool ScrollView::panMayBegin(gfx::Point translation) const {
  const bool horizontal = canScrollHorizontally();
  const bool vertical = canScrollVertically();
  if (horizontal == vertical) return true;
  const bool sideways = std::abs(translation.x) > std::abs(translation.y);
  return horizontal ? sideways : !sideways;
}

void ScrollView::setScrollEnabled(bool e) {
  scrollEnabled_ = e;
  if (pan_) pan_->setEnabled(e);
}

void ScrollView::setContentSize(gfx::Size s) {
  contentSize_ = s;
  setNeedsLayout();
}

void ScrollView::setContentInset(gfx::EdgeInsets e) {
  gfx::Point before = contentOffset();
  contentInset_ = e;
  // The phone keeps the offset but never leaves it above the new top.
  if (before.y < -e.top || before.x < -e.left)
    setContentOffset({std::max(before.x, -e.left), std::max(before.y, -e.top)});
  setNeedsLayout();
}

gfx::Point ScrollView::minimumContentOffset() const { return {-contentInset_.left, -contentInset_.top}; }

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
  return alwaysBounceHorizontal_ || maximumContentOffset().x > minimumContentOffset().x;
}

bool ScrollView::canScrollVertically() const {
  return alwaysBounceVertical_ || maximumContentOffset().y > minimumContentOffset().y;
}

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
  ++settleSerial_;
  ViewAnimation::performWithoutAnimation([&] { applyOffset(offset); });
}

void ScrollView::setContentOffset(gfx::Point offset, bool animated) {
  if (!animated) {
    setContentOffset(offset);
    return;
  }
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

void ScrollView::scrollRectToVisible(const gfx::Rect& rect, bool animated) {
  gfx::Rect b = bounds();
  gfx::Point o = b.origin;
  if (rect.maxX() > b.maxX()) o.x += rect.maxX() - b.maxX();
  if (rect.minX() < o.x) o.x = rect.minX();
  if (rect.maxY() > b.maxY()) o.y += rect.maxY() - b.maxY();
  if (rect.minY() < o.y) o.y = rect.minY();
  setContentOffset(clamped(o), animated);
}

gfx::Point ScrollView::restingOffset(gfx::Point offset, gfx::Point velocity) const {
  if (!pagingEnabled_) return clamped(offset);
  gfx::Size page = bounds().size;
  auto snap = [](double o, double size, double v, double start) {
    if (size <= 0) return o;
    double nearest = std::round(o / size);
    double from = std::round(start / size);
    if (v > kPagingFlickSpeed) nearest = std::max(nearest, from + 1);
    if (v < -kPagingFlickSpeed) nearest = std::min(nearest, from - 1);
    return nearest * size;
  };
  return clamped({snap(offset.x, page.width, -velocity.x, dragStartOffset_.x),
                  snap(offset.y, page.height, -velocity.y, dragStartOffset_.y)});
}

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
      ++settleSerial_;
      decelerating_ = false;
      dragging_ = true;
      dragStartOffset_ = contentOffset();
      if (auto d = delegate()) d->scrollViewWillBeginDragging(*this);
      [[fallthrough]];
    case GestureRecognizerState::Changed: {
      gfx::Point t = pan.translationInView(this);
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
      notifyObservers(ScrollEvent::WillEndDragging);
      dragging_ = false;
      gfx::Point v = pan.velocityInView(this);
      gfx::Point velocity{canScrollHorizontally() ? -v.x : 0, canScrollVertically() ? -v.y : 0};
      gfx::Point target = restingOffset(contentOffset(), {-velocity.x, -velocity.y});
      if (auto d = delegate()) d->scrollViewWillEndDragging(*this, velocity, target);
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
