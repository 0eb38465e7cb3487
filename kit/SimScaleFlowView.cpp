/*
 * Shows a horizontal paged carousel of cards from a data source, with the card nearest the middle
 * enlarged. reloadData sizes a paging scroll view one slot wide and centres it in this clipping
 * view; the scroll view does not clip, so neighbouring cards show on both sides. refreshLayoutView
 * walks every page: it loads cards as they come into view, fades out and forgets those that leave,
 * and scales each visible card by its distance from the middle. Scroll ends meet in
 * scrollViewEndScroll, which works out the page reached and tells the delegate. hitTest passes
 * touches in the side margins to the cards or the scroll view.
 */
#include "kit/SimScaleFlowView.h"

#include <cmath>

#include "kit/FlowScrollView.h"
#include "ui/ViewAnimation.h"

SimScaleFlowView::SimScaleFlowView(const gfx::Rect& frame) : ui::View(frame) {}

std::shared_ptr<SimScaleFlowView> SimScaleFlowView::initWithFrame(const gfx::Rect& frame) {
  auto flow = std::make_shared<SimScaleFlowView>(frame);
  flow->setUp();
  return flow;
}

// Clips, so cards outside the narrow scroll view are cut at this view's edge.
void SimScaleFlowView::setUp() { setClipsToBounds(true); }

std::shared_ptr<ui::View> SimScaleFlowView::viewForPage(long page) const {
  auto it = viewDict_.find(page);
  // Null for a page whose card is not loaded.
  return it == viewDict_.end() ? nullptr : it->second;
}

std::vector<std::shared_ptr<ui::View>> SimScaleFlowView::allVisibleViews() const {
  std::vector<std::shared_ptr<ui::View>> views;
  for (auto& [page, view] : viewDict_) views.push_back(view);
  return views;
}

void SimScaleFlowView::reloadData() {
  // Everything in the scroll view goes, cards and separator lines alike, and both maps are
  // emptied, so each card and line is asked for again.
  if (scrollView_) {
    auto subviews = scrollView_->subviews();
    for (auto& view : subviews) view->removeFromSuperview();
  }
  viewDict_.clear();
  separators_.clear();
  // The scroll view is made once and kept across reloads, behind this view's other subviews.
  if (!scrollView_) {
    scrollView_ = std::make_shared<FlowScrollView>(bounds());
    scrollView_->setDelegate(std::weak_ptr<ui::ScrollViewDelegate>(sharedAs<SimScaleFlowView>()));
    scrollView_->setPagingEnabled(true);
    scrollView_->setClipsToBounds(false);
    scrollView_->setShowsHorizontalScrollIndicator(false);
    scrollView_->setShowsVerticalScrollIndicator(false);
    insertSubview(scrollView_, 0);
  }
  auto source = dataSource();
  // Without a data source the size and count are zero, leaving an empty carousel.
  baseSize_ = source ? source->sizeForFlowView(*this) : gfx::Size{};
  count_ = source ? source->numberOfPagesInFlowView(*this) : 0;
  // A slot is the largest card plus the gap, floored: a 100-wide card with maxScale_ 1.2 and a gap
  // of 10 gives floor(130) = 130.
  slotSize_ = {std::floor(baseSize_.width * maxScale_ + gap_), std::floor(baseSize_.height * maxScale_ + gap_)};
  gfx::Size size = bounds().size;
  // Centred: in a 320-wide view a 130 slot starts at 95, leaving 95 on each side for the
  // neighbours.
  scrollView_->setFrame({(size.width - slotSize_.width) / 2, 0, slotSize_.width, size.height});
  scrollView_->setContentSize({slotSize_.width * static_cast<double>(count_), size.height});
  scrollView_->setContentOffset({0, 0});
}

void SimScaleFlowView::refreshLayoutView() {
  if (count_ < 1 || !scrollView_) return;
  double slot = slotSize_.width;
  double width = bounds().size.width;
  double height = bounds().size.height;
  // Adding shift turns a card's x in the scroll content into this view's x.
  double shift = scrollView_->frame().origin.x - scrollView_->contentOffset().x;
  for (long i = 0; i < count_; ++i) {
    gfx::Point centre{(static_cast<double>(i) + 0.5) * slot, height / 2};
    double x = centre.x + shift;
    // A card counts as gone once its slot passes either edge of this view by offScreenX_ or more.
    bool offScreen = x - slot / 2 + offScreenX_ <= 0 || x + slot / 2 - offScreenX_ >= width;
    auto loaded = viewDict_.find(i);
    if (offScreen) {
      if (loaded == viewDict_.end()) continue;
      // Out of the dictionary now, so a card back before the fade ends is loaded afresh and
      // the fade removes only the view it faded.
      std::weak_ptr<ui::View> leaving = loaded->second;
      viewDict_.erase(loaded);
      auto view = leaving.lock();
      ui::ViewAnimation::animate(
          fnd::Seconds(kFadeDuration), [&] { view->setAlpha(0); },
          [leaving](bool) { if (auto v = leaving.lock()) v->removeFromSuperview(); });
      continue;
    }
    // Cards load lazily, the first time their slot comes within view.
    if (loaded == viewDict_.end()) loadCard(i);
    auto view = viewForPage(i);
    if (!view) continue;
    double d = std::fabs(x - width / 2);
    // The scale is maxScale_ at the middle and falls linearly with distance, then becomes
    // minScale_ from half a slot away. With a slot of 130 and maxScale_ 1.2, d = 32.5 gives 1 +
    // 0.2 × 0.75 = 1.15.
    double scale = d >= slot / 2 ? minScale_ : 1 + (maxScale_ - 1) * (1 - d / slot);
    view->setTransform(gfx::AffineTransform::scale(scale, scale));
    // Centred in its slot of the scroll content, so page 2 with a slot of 130 sits at x 325.
    view->setCenter(centre);
  }
}

void SimScaleFlowView::loadCard(long index) {
  auto source = dataSource();
  if (!source) return;
  auto view = source->flowViewViewAtIndex(*this, index);
  if (!view) return;
  // Registered, tagged page + 10, placed behind the other scroll-view subviews and faded in from
  // alpha 0.
  viewDict_[index] = view;
  view->setTag(static_cast<int>(index) + 10);
  scrollView_->insertSubview(view, 0);
  view->setAlpha(0);
  ui::ViewAnimation::animate(fnd::Seconds(kFadeDuration), [&] { view->setAlpha(1); });
  // A separator is asked for only once per page until reloadData clears the map, even if the card
  // itself is loaded again after fading out.
  if (separators_.count(index)) return;
  if (auto line = source->flowViewSeparateLineAtIndex(*this, index)) {
    // The line sits on the slot's left boundary, index × slot, halfway down.
    line->setCenter({static_cast<double>(index) * slotSize_.width, bounds().size.height / 2});
    scrollView_->insertSubview(line, 1);
    separators_[index] = line;
  }
}

void SimScaleFlowView::scrollToPage(long page, bool animated) {
  // Any earlier move's state is cleared first, so the early returns leave touches on.
  movingWithoutAnimation_ = false;
  setUserInteractionEnabled(true);
  if (!scrollView_) return;
  gfx::Point target{std::floor(static_cast<double>(page) * slotSize_.width), 0};
  // Already at the target: no scroll happens, so the end handling runs straight away.
  if (scrollView_->contentOffset() == target) {
    scrollViewEndScroll();
    return;
  }
  // Touches are off while moving. The flag is set only around setContentOffset, so a
  // scrolling-animation end reported during a non-animated move is ignored, and the call below
  // handles the end once.
  setUserInteractionEnabled(false);
  movingWithoutAnimation_ = !animated;
  scrollView_->setContentOffset(target, animated);
  movingWithoutAnimation_ = false;
  if (!animated) scrollViewEndScroll();
}

void SimScaleFlowView::scrollViewEndScroll() {
  setUserInteractionEnabled(true);
  double slot = slotSize_.width;
  // The nearest page by rounding: offsets of 260 and 200 with a slot of 130 both give page 2,
  // since 200 / 130 ≈ 1.54. A zero slot counts as page 0.
  long reached = slot > 0 ? std::lround(static_cast<float>(scrollView_->contentOffset().x / slot)) : 0;
  // Reaching the same page only lays the cards out again; the delegate hears nothing.
  if (reached == current_) {
    refreshLayoutView();
    return;
  }
  // No will-disappear call for the first page shown, while current_ is still kNoPage.
  if (current_ != kNoPage) {
    if (auto d = delegate()) d->flowViewWillDisppearPage(*this, current_);
  }
  // current_ changes before the relayout and the did-show call, so both see the new page.
  current_ = reached;
  refreshLayoutView();
  if (auto d = delegate()) d->flowViewDidShowPage(*this, reached);
}

void SimScaleFlowView::scrollViewDidEndDragging(ui::ScrollView&, bool willDecelerate) {
  // A drag that goes on decelerating has not finished yet.
  if (!willDecelerate) scrollViewEndScroll();
}

void SimScaleFlowView::scrollViewDidEndScrollingAnimation(ui::ScrollView&) {
  // Skipped during scrollToPage's non-animated move, which makes its own end call.
  if (!movingWithoutAnimation_) scrollViewEndScroll();
}

std::shared_ptr<ui::View> SimScaleFlowView::hitTest(gfx::Point point, const ui::Event* event) {
  auto hit = ui::View::hitTest(point, event);
  // Only touches that land on this view itself, in the margins outside the narrow scroll view, are
  // redirected; any other hit is returned as found.
  if (hit.get() != this || !scrollView_) return hit;
  const auto& cards = scrollView_->subviews();
  // Front-most first, with the point converted into each card's own space.
  for (auto it = cards.rbegin(); it != cards.rend(); ++it) {
    if (auto inside = (*it)->hitTest((*it)->convertPointFrom(point, this), event)) return inside;
  }
  // A margin touch on no card goes to the scroll view, so it still drags.
  return scrollView_;
}
