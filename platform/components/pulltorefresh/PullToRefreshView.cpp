/*
 * Drives a pull-to-refresh header from a scroll observer through three states: none, triggered and
 * loading. Each scroll turns how far the content is pulled past its top inset into a progress
 * (pull divided by height). While the finger drags, that progress sets the state to triggered or
 * none. The end of a drag turns triggered into loading, adds the height to the top inset and runs
 * the handler. endRefreshing returns to none and takes back only what loading added. The delegate
 * hears only real changes.
 */
#include "pulltorefresh/PullToRefreshView.h"

#include "pulltorefresh/BackgroundView.h"
#include "ui/ScrollView.h"

namespace pulltorefresh {

PullToRefreshView::PullToRefreshView(double height, std::function<void()> handler)
    : height_(height), handler_(std::move(handler)) {}

std::shared_ptr<PullToRefreshView> PullToRefreshView::add(ui::ScrollView& scrollView,
                                                          double height,
                                                          std::function<void()> handler) {
  if (auto existing = of(scrollView)) return existing;
  auto header = std::make_shared<PullToRefreshView>(height, std::move(handler));
  // At y −height the header sits just above the content and shows only when the content is pulled
  // down.
  header->setFrame({0, -height, scrollView.bounds().size.width, height});
  header->setAutoresizingMask(ui::AutoresizingFlexibleWidth);
  header->background_ = std::make_shared<BackgroundView>(gfx::Rect{0, 0, header->bounds().size.width, height});
  header->background_->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
  header->addSubview(header->background_);
  scrollView.addSubview(header);
  std::weak_ptr<PullToRefreshView> weakHeader = header;
  scrollView.addScrollObserver([weakHeader](ui::ScrollView& view, ui::ScrollView::ScrollEvent event) {
    auto self = weakHeader.lock();
    // Events from a scroll view the header no longer sits in are ignored.
    if (!self || self->superview().get() != &view) return;
    if (event == ui::ScrollView::ScrollEvent::DidScroll) {
      self->scrollViewDidScroll(view);
    } else {
      self->scrollViewWillEndDragging(view);
    }
  });
  return header;
}

std::shared_ptr<PullToRefreshView> PullToRefreshView::of(const ui::ScrollView& scrollView) {
  for (const auto& subview : scrollView.subviews()) {
    if (auto header = std::dynamic_pointer_cast<PullToRefreshView>(subview)) return header;
  }
  return nullptr;
}

std::shared_ptr<ui::ScrollView> PullToRefreshView::scrollView() const {
  return std::dynamic_pointer_cast<ui::ScrollView>(superview());
}

void PullToRefreshView::scrollViewDidScroll(ui::ScrollView& scrollView) {
  // While loading, the top inset includes the header, so progress and state stay frozen.
  if (state_ == StateLoading) return;
  // Not loading, the header has no room in the top inset: all of it is the owner's.
  const double pulled = -(scrollView.contentOffset().y + scrollView.contentInset().top);
  // Example: top inset 64 and offset −129 give a pull of 65; with a height of 60 that is 65 / 60 ≈
  // 1.08, which triggers. A zero height gives 0 instead of dividing.
  setProgress(pulled > 0 && height_ > 0 ? pulled / height_ : 0);
  // The state follows only during a drag, and it changes after setProgress has reported. The
  // bounce back after release changes the progress but never the state.
  if (scrollView.isDragging()) setState(progress_ >= 1 ? StateTriggered : StateNone);
}

void PullToRefreshView::scrollViewWillEndDragging(ui::ScrollView& scrollView) {
  // Letting go short of the trigger distance starts nothing.
  if (state_ != StateTriggered) return;
  setState(StateLoading);
  auto inset = scrollView.contentInset();
  inset.top += height_;
  scrollView.setContentInset(inset);
  if (handler_) handler_();
}

void PullToRefreshView::endRefreshing() {
  if (state_ == StateNone) return;
  // Only the loading state added the height to the inset. Ending from triggered only clears the
  // state.
  const bool loaded = state_ == StateLoading;
  setState(StateNone);
  auto scroll = scrollView();
  if (!loaded || !scroll) return;
  auto inset = scroll->contentInset();
  inset.top -= height_;
  // The scroll view moves content that showed the header back to the top.
  scroll->setContentInset(inset);
}

void PullToRefreshView::setState(State state) {
  // Setting the same state again does not call the delegate; setProgress below works the same way.
  if (state == state_) return;
  state_ = state;
  if (auto d = delegate()) d->pullToRefreshViewDidChangeState(*this, state_);
}

void PullToRefreshView::setProgress(double progress) {
  if (progress == progress_) return;
  progress_ = progress;
  if (auto d = delegate()) d->pullToRefreshViewDidChangeTriggerProgress(*this, progress_, state_);
}

}  // namespace pulltorefresh
