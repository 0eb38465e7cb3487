/*
 * Runs the windowed pager. setupScrollViewForDisplayingPage does the core work: it clears pages
 * outside a window around the target page, loads the target at once and queues the rest on a short
 * main-queue delay. It then sizes the content to the window and offsets to the target. Every end
 * of scrolling funnels into scrollViewEndScroll: a drag without deceleration, a deceleration, a
 * finished animation, or a displayPage without animation. That method works out the page from the
 * offset, posts the leave notification and delegate calls when the page changed, and rebuilds the
 * window. minPage_, maxPage_, pages_ and waiting_ describe the current window and are shared by
 * all these steps.
 */
#include "kit/SimPageScrollView.h"

#include <algorithm>
#include <cmath>

#include "fnd/NotificationCenter.h"
#include "fnd/RunLoop.h"

SimPageScrollView::SimPageScrollView(const gfx::Rect& frame) : ui::ScrollView(frame) {}

SimPageScrollView::~SimPageScrollView() {
  if (delayedLoad_) delayedLoad_->cancel();
}

// setUp runs after make_shared because it passes a shared pointer to this object, from sharedAs,
// as its own scroll delegate.
std::shared_ptr<SimPageScrollView> SimPageScrollView::initWithFrame(const gfx::Rect& frame) {
  auto pager = std::make_shared<SimPageScrollView>(frame);
  pager->setUp();
  return pager;
}

void SimPageScrollView::setUp() {
  // Held weakly; this is what routes the scroll callbacks at the end of this file back to the
  // pager.
  setDelegate(std::weak_ptr<ui::ScrollViewDelegate>(sharedAs<SimPageScrollView>()));
  setPagingEnabled(true);
  setBounces(false);
  setShowsHorizontalScrollIndicator(false);
  setShowsVerticalScrollIndicator(false);
  // Recording the starting size makes the first layoutSubviews at that size return early.
  laidOutSize_ = bounds().size;
}

std::shared_ptr<ui::View> SimPageScrollView::viewForPage(long page) const {
  auto it = pages_.find(page);
  return it == pages_.end() ? nullptr : it->second;
}

double SimPageScrollView::pageSize() const { return vertical_ ? bounds().size.height : bounds().size.width; }

gfx::Point SimPageScrollView::offsetAlong(double distance) const {
  return vertical_ ? gfx::Point{0, distance} : gfx::Point{distance, 0};
}

void SimPageScrollView::willMoveToWindow(ui::Window* window) {
  ui::ScrollView::willMoveToWindow(window);
  // When the offset is already at page 0, displayPage goes straight to scrollViewEndScroll, which
  // sets the first current page.
  if (window && current_ == kNoPage) displayPage(0, false);
}

void SimPageScrollView::layoutSubviews() {
  // A new size moves every page: lay the window out again at the new page size.
  gfx::Size size = bounds().size;
  if (size == laidOutSize_) return;
  laidOutSize_ = size;
  if (current_ != kNoPage && !size.isEmpty()) setupScrollViewForDisplayingPage(current_);
}

void SimPageScrollView::displayPage(long page, bool animated) {
  // The offset is relative to the window's first page. With 320-point pages, minPage_ 4 and page
  // 5, the target is 320.
  gfx::Point target = offsetAlong(std::floor(pageSize() * static_cast<double>(page - minPage_)));
  // Already there means no scroll callback will come, so the move is finished here.
  if (contentOffset() == target) {
    scrollViewEndScroll();
    return;
  }
  // Touches stay off until scrollViewEndScroll turns them back on.
  setUserInteractionEnabled(false);
  // Raised around the call so that an end-of-animation callback fired by a move without animation
  // is ignored; the explicit call below then finishes that move exactly once.
  movingWithoutAnimation_ = !animated;
  setContentOffset(target, animated);
  movingWithoutAnimation_ = false;
  if (!animated) scrollViewEndScroll();
}

void SimPageScrollView::clearPageAtIndex(long page) {
  auto it = pages_.find(page);
  if (it == pages_.end()) return;
  auto view = it->second;
  // The will-remove call sees the view still attached; did-remove comes after it has left pages_.
  if (auto d = pageDelegate()) d->pageScrollViewWillRemoveView(*this, *view, page);
  view->removeFromSuperview();
  pages_.erase(page);
  if (auto d = pageDelegate()) d->pageScrollViewDidRemoveViewAtPage(*this, page);
}

void SimPageScrollView::clearAllPageView() {
  std::vector<long> loaded;
  // Page numbers are gathered first because clearPageAtIndex erases from pages_ while the loop
  // would still be walking it.
  for (auto& [page, view] : pages_) loaded.push_back(page);
  for (long page : loaded) clearPageAtIndex(page);
  current_ = kNoPage;
}

void SimPageScrollView::deletePageAtIndex(long page) {
  clearPageAtIndex(page);
  // Moves each loaded view above the deleted page one number down, up to maxPage_. A gap at i+1
  // erases i. Example: with window 3–5, deleting 4 moves 5's view to 4, then 5 is erased.
  for (long i = page; i < maxPage_; ++i) {
    auto next = pages_.find(i + 1);
    if (next == pages_.end()) {
      pages_.erase(i);
    } else {
      pages_[i] = next->second;
    }
  }
  pages_.erase(maxPage_);
  auto source = dataSource();
  // The count is asked again, after the views were shifted, so it is expected to leave out the
  // deleted page.
  long count = source ? source->numberOfPagesForPageScrollView(*this) : 0;
  if (count <= 0) {
    // No page left: no window, no content, nothing shown.
    cancelDelayLoadBesideView();
    current_ = kNoPage;
    minPage_ = maxPage_ = 0;
    setContentSize({});
    setContentOffset({0, 0});
    return;
  }
  // Keeps the same number, or the new last page. Deleting page 4 when 4 pages remain shows page 3.
  current_ = std::min(page, count - 1);
  setupScrollViewForDisplayingPage(current_);
}

void SimPageScrollView::cancelDelayLoadBesideView() {
  waiting_.clear();
  if (delayedLoad_) {
    delayedLoad_->cancel();
    delayedLoad_.reset();
  }
}

void SimPageScrollView::setupScrollViewForDisplayingPage(long page) {
  cancelDelayLoadBesideView();
  auto source = dataSource();
  long count = source ? source->numberOfPagesForPageScrollView(*this) : 0;
  if (count < reusable_) reusable_ = count;
  long spare = reusable_ - 1;
  // With the default 3: spare is 2, before 1 and after 1, so page 7 keeps 6–8. Each side gets at
  // least one page even when spare is 0, so a single reusable view still gives three pages,
  // clipped to 0 and count - 1.
  long before = static_cast<long>(std::max(static_cast<float>(spare) * 0.5f, 1.0f));
  long after = std::max(spare - before, 1L);
  long first = std::max(page - before, 0L);
  long last = std::min(count - 1, page + after);

  std::vector<long> outside;
  // Pages outside the new window are collected first and cleared afterwards, so the map is not
  // changed while it is iterated.
  for (auto& [loaded, view] : pages_) {
    if (loaded < first || loaded > last) outside.push_back(loaded);
  }
  for (long loaded : outside) clearPageAtIndex(loaded);

  minPage_ = first;
  maxPage_ = last;
  // Kept pages are only moved to their new slot; the target loads now and the others wait for the
  // delayed load.
  for (long i = first; i <= last; ++i) {
    if (pages_.count(i)) {
      updatePositionAtIndex(i);
    } else if (i == page) {
      loadViewAtIndex(i);
    } else {
      waiting_.push_back(i);
    }
  }
  if (!waiting_.empty()) {
    std::weak_ptr<SimPageScrollView> weakSelf = sharedAs<SimPageScrollView>();
    // Holding the pager weakly means the block skips a pager that is already gone. It empties
    // waiting_ and drops the handle before loading.
    delayedLoad_ = fnd::mainQueue().after(fnd::Seconds(kDelayedLoad), [weakSelf] {
      auto self = weakSelf.lock();
      if (!self) return;
      auto pages = std::move(self->waiting_);
      self->waiting_.clear();
      self->delayedLoad_.reset();
      for (long i : pages) self->loadViewAtIndex(i);
    });
  }

  double size = pageSize();
  gfx::Size own = bounds().size;
  // Content covers only the window: three 320-point pages give 960 points, whatever the total page
  // count.
  double along = size * static_cast<double>(std::max(0L, last - first + 1));
  setContentOffset(offsetAlong(size * static_cast<double>(page - first)));
  setContentSize(vertical_ ? gfx::Size{own.width, along} : gfx::Size{along, own.height});
}

void SimPageScrollView::loadViewAtIndex(long page) {
  auto source = dataSource();
  if (!source) return;
  if (!pages_.count(page)) {
    auto view = source->viewForScrollView(*this, page);
    // A null view leaves the page out of pages_, so a later layout asks for it again.
    if (!view) return;
    addSubview(view);
    pages_[page] = view;
  }
  updatePositionAtIndex(page);
}

void SimPageScrollView::updatePositionAtIndex(long page) {
  auto view = viewForPage(page);
  if (!view) return;
  double k = static_cast<double>(page - minPage_);
  gfx::Size size = bounds().size;
  gfx::Size own = view->frame().size;
  // Across the paging axis the view fills the pager; along it, the view keeps its own length,
  // placed k page sizes from the start of the content.
  view->setFrame(vertical_ ? gfx::Rect{0, k * size.height, size.width, own.height}
                           : gfx::Rect{k * size.width, 0, own.width, size.height});
}

void SimPageScrollView::scrollViewEndScroll() {
  movingWithoutAnimation_ = false;
  setUserInteractionEnabled(true);
  double size = pageSize();
  double along = vertical_ ? contentOffset().y : contentOffset().x;
  // Rounds the offset to the nearest page in the window, then adds minPage_ to get the absolute
  // page. Example: offset 330 with 320-point pages and minPage_ 4 gives page 5. A zero page size
  // counts as the window's first page.
  long reached = (size > 0 ? static_cast<long>(std::lround(static_cast<float>(along / size))) : 0) + minPage_;
  // The same page only rebuilds the window; no show or leave calls are made.
  if (reached == current_) {
    setupScrollViewForDisplayingPage(reached);
  } else {
    long old = current_;
    if (old != kNoPage) {
      // The pager is the object and the old page number is the user info.
      fnd::NotificationCenter::defaultCenter().post(kSimPageScrollViewWillDisappearPageNoti, this, old);
      if (auto d = pageDelegate()) d->pageScrollViewDidDisappearPage(*this, old);
    }
    current_ = reached;
    setupScrollViewForDisplayingPage(reached);
    if (auto d = pageDelegate()) d->pageScrollViewDidShowPage(*this, reached);
  }
  if (auto d = pageDelegate()) d->pageScrollViewEndScroll(*this);
}

void SimPageScrollView::scrollViewDidScroll(ui::ScrollView&) {
  if (auto d = pageDelegate()) d->pageScrollViewDidScroll(*this);
}

void SimPageScrollView::scrollViewDidEndDragging(ui::ScrollView&, bool willDecelerate) {
  // When deceleration follows, scrollViewDidEndDecelerating finishes the scroll instead.
  if (!willDecelerate) scrollViewEndScroll();
}

void SimPageScrollView::scrollViewDidEndDecelerating(ui::ScrollView&) { scrollViewEndScroll(); }

void SimPageScrollView::scrollViewDidEndScrollingAnimation(ui::ScrollView&) {
  if (!movingWithoutAnimation_) scrollViewEndScroll();
}
