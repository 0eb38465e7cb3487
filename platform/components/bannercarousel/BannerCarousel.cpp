/*
 * A horizontally paging banner view that seems to loop forever. With n > 1 URLs it lays out n + 2
 * image pages: a copy of the last banner, the n banners, then a copy of the first. It starts on
 * page 1, and whenever scrolling settles on a copy, wrapIfAtCopy() jumps without animation to the
 * real page the copy shows. A repeating timer turns pages while the view is in a window and has at
 * least two banners; dragging stops the timer and ending the drag restarts it. Subviews are made
 * lazily by makeSubviews(), which every path that needs them calls first.
 */
#include "bannercarousel/BannerCarousel.h"

#include <cmath>

#include "fnd/Timer.h"
#include "ui/ImageView.h"
#include "ui/PageControl.h"
#include "ui/TapGestureRecognizer.h"
#include "webimage/ImageView+WebImage.h"

namespace bannercarousel {
namespace {

// The dots are 7 high and sit 10 above the bottom edge.
constexpr double kDotsBottomMargin = 10;
constexpr double kDotsHeight = 7;

}  // namespace

BannerCarousel::BannerCarousel(const gfx::Rect& frame) : ui::View(frame) {}

// The timer is stopped here so it does not keep firing once the carousel is gone.
BannerCarousel::~BannerCarousel() { stopTimer(); }

void BannerCarousel::makeSubviews() {
  // Creates the subviews only once, so the many callers can each call it freely.
  if (scrollView_) return;
  scrollView_ = std::make_shared<ui::ScrollView>(bounds());
  scrollView_->setPagingEnabled(true);
  scrollView_->setShowsHorizontalScrollIndicator(false);
  scrollView_->setShowsVerticalScrollIndicator(false);
  scrollView_->setScrollsToTop(false);
  scrollView_->addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>([this](ui::GestureRecognizer& tap) {
    if (tap.state() != ui::GestureRecognizerState::Ended || urls_.empty()) return;
    // Reports the real banner index, so a tap on a copy page reports the banner it shows.
    if (auto d = delegate()) d->cycleScrollViewDidSelectItemAtIndex(*this, currentIndex());
  }));
  addSubview(scrollView_);
  pageControl_ = std::make_shared<ui::PageControl>();
  pageControl_->setHidesForSinglePage(true);
  pageControl_->setPageIndicatorTintColor(gfx::Color::white(1, 0.3));
  pageControl_->setCurrentPageIndicatorTintColor(gfx::Color::whiteColor());
  pageControl_->setUserInteractionEnabled(false);
  addSubview(pageControl_);
}

const std::shared_ptr<ui::PageControl>& BannerCarousel::pageControl() {
  makeSubviews();
  return pageControl_;
}

const std::shared_ptr<ui::ScrollView>& BannerCarousel::scrollView() {
  makeSubviews();
  return scrollView_;
}

void BannerCarousel::setImageURLStringsGroup(std::vector<std::string> urls) {
  urls_ = std::move(urls);
  makeSubviews();
  // shared_from_this() requires the carousel to be owned by a shared_ptr before URLs are set.
  scrollView_->setDelegate(std::static_pointer_cast<BannerCarousel>(shared_from_this()));
  rebuildPages();
  startTimer();
}

void BannerCarousel::setAutoScrollTimeInterval(fnd::Seconds interval) {
  interval_ = interval;
  startTimer();
}

// For example, 3 URLs give 5 pages; 1 URL gives 1 page, and 0 URLs give none.
std::size_t BannerCarousel::pageCount() const { return urls_.size() > 1 ? urls_.size() + 2 : urls_.size(); }

void BannerCarousel::rebuildPages() {
  for (auto& page : pages_) page->removeFromSuperview();
  pages_.clear();
  for (std::size_t i = 0; i < pageCount(); ++i) {
    // With more than one banner, a copy of the last stands first and one of the first last.
    std::size_t banner = urls_.size() > 1 ? (i + urls_.size() - 1) % urls_.size() : i;
    auto page = std::make_shared<ui::ImageView>();
    page->setContentMode(ui::ContentMode::ScaleAspectFill);
    page->setClipsToBounds(true);
    webimage::setImageWithURL(*page, urls_[banner]);
    scrollView_->addSubview(page);
    pages_.push_back(page);
  }
  pageControl_->setNumberOfPages(urls_.size());
  pageControl_->setCurrentPage(0);
  setNeedsLayout();
  // Layout is forced first so the pages have their frames and the content size exists before the
  // offset moves to page 1.
  layoutIfNeeded();
  scrollView_->setContentOffset({urls_.size() > 1 ? bounds().size.width : 0, 0});
}

void BannerCarousel::layoutSubviews() {
  makeSubviews();
  const gfx::Size size = bounds().size;
  // Read before the frames change, so a resize stays on the same banner rather than on a stale
  // offset.
  std::size_t index = currentIndex();
  scrollView_->setFrame(bounds());
  for (std::size_t i = 0; i < pages_.size(); ++i) {
    pages_[i]->setFrame(gfx::Rect(size.width * static_cast<double>(i), 0, size.width, size.height));
  }
  scrollView_->setContentSize({size.width * static_cast<double>(pages_.size()), size.height});
  // Banner index i sits on page i + 1 because of the leading copy.
  if (urls_.size() > 1) scrollView_->setContentOffset({size.width * static_cast<double>(index + 1), 0});
  pageControl_->setFrame(gfx::Rect(0, size.height - kDotsBottomMargin - kDotsHeight, size.width, kDotsHeight));
}

std::size_t BannerCarousel::currentIndex() const {
  double width = bounds().size.width;
  if (urls_.empty() || width <= 0 || !scrollView_) return 0;
  // The page is the nearest whole page to the offset, so a half-finished scroll counts as the page
  // it is closer to.
  auto page = static_cast<long>(std::lround(scrollView_->contentOffset().x / width));
  if (urls_.size() == 1) return 0;
  long count = static_cast<long>(urls_.size());
  // This is a non-negative modulo: with n = 3, page 0 gives (-1 % 3 + 3) % 3 = 2 and page 4 gives
  // 0, which are the banners the copies show.
  return static_cast<std::size_t>(((page - 1) % count + count) % count);
}

void BannerCarousel::wrapIfAtCopy() {
  if (urls_.size() < 2) return;
  double width = bounds().size.width;
  auto page = static_cast<std::size_t>(std::lround(scrollView_->contentOffset().x / width));
  // The leading copy jumps to page n, the real last banner, and the trailing copy jumps to page 1,
  // the real first.
  if (page == 0) scrollView_->setContentOffset({width * static_cast<double>(urls_.size()), 0});
  if (page == urls_.size() + 1) scrollView_->setContentOffset({width, 0});
}

void BannerCarousel::turnPage() {
  // The timer never moves the pages out from under a finger.
  if (urls_.size() < 2 || scrollView_->isDragging()) return;
  // Wrapping first means a turn from the trailing copy starts at page 1 rather than running past
  // the end of the content.
  wrapIfAtCopy();
  gfx::Point offset = scrollView_->contentOffset();
  scrollView_->setContentOffset({offset.x + bounds().size.width, 0}, true);
}

void BannerCarousel::startTimer() {
  stopTimer();
  // Any earlier timer is always stopped; a new one starts only with two or more banners while the
  // view is in a window.
  if (urls_.size() < 2 || !window()) return;
  std::weak_ptr<BannerCarousel> weak = std::static_pointer_cast<BannerCarousel>(shared_from_this());
  // The timer holds only a weak reference, so it does not keep the carousel alive.
  timer_ = fnd::Timer::scheduled(interval_, true, [weak](fnd::Timer&) {
    if (auto self = weak.lock()) self->turnPage();
  });
}

void BannerCarousel::stopTimer() {
  if (timer_) timer_->invalidate();
  timer_.reset();
}

void BannerCarousel::didMoveToWindow() {
  if (window()) {
    startTimer();
  } else {
    stopTimer();
  }
}

// Keeps the dots on the real banner index on every scroll, including over the copies.
void BannerCarousel::scrollViewDidScroll(ui::ScrollView&) { pageControl_->setCurrentPage(currentIndex()); }

void BannerCarousel::scrollViewWillBeginDragging(ui::ScrollView&) { stopTimer(); }

void BannerCarousel::scrollViewDidEndDragging(ui::ScrollView&, bool willDecelerate) {
  // When the drag keeps decelerating, the wrap waits for scrollViewDidEndDecelerating instead.
  if (!willDecelerate) wrapIfAtCopy();
  startTimer();
}

void BannerCarousel::scrollViewDidEndDecelerating(ui::ScrollView&) { wrapIfAtCopy(); }

// The timer's animated turns end here, so a turn that lands on a copy is wrapped back.
void BannerCarousel::scrollViewDidEndScrollingAnimation(ui::ScrollView&) { wrapIfAtCopy(); }

}  // namespace bannercarousel
