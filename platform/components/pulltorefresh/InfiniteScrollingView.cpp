/*
 * Adds a load-more footer to a scroll view and drives it from a scroll observer. add builds the
 * footer and its background, records the owner's bottom inset, and registers an observer that
 * holds the footer weakly. Each scroll places the footer under the content again and may start
 * loading. Loading sets the bottom inset to the recorded value plus the footer's height and starts
 * the AnimatedIndicator views in the background. endLoadingMore puts the recorded value back.
 */
#include "pulltorefresh/InfiniteScrollingView.h"

#include "pulltorefresh/AnimatedIndicator.h"
#include "pulltorefresh/BackgroundView.h"
#include "ui/ScrollView.h"

namespace pulltorefresh {

InfiniteScrollingView::InfiniteScrollingView(double height, std::function<void()> handler)
    : height_(height), handler_(std::move(handler)) {}

std::shared_ptr<InfiniteScrollingView> InfiniteScrollingView::add(ui::ScrollView& scrollView,
                                                                  double height,
                                                                  std::function<void()> handler) {
  // There is one footer per scroll view. A second add returns the existing footer, and its height
  // and handler are dropped.
  if (auto existing = of(scrollView)) return existing;
  auto footer = std::make_shared<InfiniteScrollingView>(height, std::move(handler));
  footer->setAutoresizingMask(ui::AutoresizingFlexibleWidth);
  footer->background_ =
      std::make_shared<BackgroundView>(gfx::Rect{0, 0, scrollView.bounds().size.width, height});
  footer->background_->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
  footer->placeBelowContent(scrollView);
  footer->addSubview(footer->background_);
  // Recorded once here. Starting and ending a load set the bottom inset from this value, not from
  // the inset as it is at that time.
  footer->originalBottomInset_ = scrollView.contentInset().bottom;
  scrollView.addSubview(footer);
  std::weak_ptr<InfiniteScrollingView> weakFooter = footer;
  scrollView.addScrollObserver([weakFooter](ui::ScrollView& view, ui::ScrollView::ScrollEvent event) {
    auto self = weakFooter.lock();
    // The observer stays registered after the footer leaves this scroll view, so events from a
    // scroll view it no longer sits in are ignored.
    if (!self || self->superview().get() != &view) return;
    if (event == ui::ScrollView::ScrollEvent::DidScroll) self->scrollViewDidScroll(view);
  });
  return footer;
}

std::shared_ptr<InfiniteScrollingView> InfiniteScrollingView::of(const ui::ScrollView& scrollView) {
  for (const auto& subview : scrollView.subviews()) {
    if (auto footer = std::dynamic_pointer_cast<InfiniteScrollingView>(subview)) return footer;
  }
  return nullptr;
}

std::shared_ptr<ui::ScrollView> InfiniteScrollingView::scrollView() const {
  return std::dynamic_pointer_cast<ui::ScrollView>(superview());
}

void InfiniteScrollingView::placeBelowContent(const ui::ScrollView& scrollView) {
  // Placed at the content height, so the footer begins where the content ends: content 1000 high
  // puts it at y 1000.
  setFrame({0, scrollView.contentSize().height, scrollView.bounds().size.width, height_});
}

void InfiniteScrollingView::setEnabled(bool enabled) {
  enabled_ = enabled;
  // Shown where the content ends now, not where it ended at the last scroll.
  if (auto scroll = scrollView()) placeBelowContent(*scroll);
  setHidden(!enabled);
  // The content may have grown or shrunk since the last scroll placed the footer.
  if (auto scroll = scrollView(); scroll && enabled) placeBelowContent(*scroll);
  // Disabling during a load ends the load, which takes back the inset and stops the indicators.
  if (!enabled && loading_) endLoadingMore();
}

void InfiniteScrollingView::scrollViewDidScroll(ui::ScrollView& scrollView) {
  placeBelowContent(scrollView);
  if (!enabled_ || loading_) return;
  // This is the offset at which the content rests at its top, with the top inset above it.
  const double top = -scrollView.contentInset().top;
  const double offset = scrollView.contentOffset().y;
  // Only a scroll towards the end starts it, not content shorter than the screen at rest.
  if (offset <= top) return;
  const double visibleBottom = offset + scrollView.bounds().size.height;
  // Example: a 600-point view over 1000 points of content with no bottom inset starts loading once
  // the offset reaches 400.
  if (visibleBottom < scrollView.contentSize().height + originalBottomInset_) return;
  startLoadingMore();
}

void InfiniteScrollingView::startLoadingMore() {
  auto scroll = scrollView();
  // The guard also covers a footer that is not, or no longer, inside a scroll view.
  if (!enabled_ || loading_ || !scroll) return;
  loading_ = true;
  auto inset = scroll->contentInset();
  inset.bottom = originalBottomInset_ + height_;
  scroll->setContentInset(inset);
  setIndicatorsAnimating(true);
  // The handler runs after loading_, the inset and the indicators are set, so it can call
  // endLoadingMore straight away.
  if (handler_) handler_();
}

void InfiniteScrollingView::endLoadingMore() {
  // Repeated calls do nothing once the footer is at rest.
  if (!loading_) return;
  loading_ = false;
  setIndicatorsAnimating(false);
  if (auto scroll = scrollView()) {
    auto inset = scroll->contentInset();
    inset.bottom = originalBottomInset_;
    scroll->setContentInset(inset);
  }
}

void InfiniteScrollingView::setIndicatorsAnimating(bool animating) {
  // Only direct subviews of the background that implement AnimatedIndicator are started or
  // stopped; other views are skipped.
  for (const auto& subview : background_->subviews()) {
    auto indicator = std::dynamic_pointer_cast<AnimatedIndicator>(subview);
    if (!indicator) continue;
    if (animating) {
      indicator->startIndicatorAnimation();
    } else {
      indicator->stopIndicatorAnimation();
    }
  }
}

}  // namespace pulltorefresh
