/*
 * Builds a segment header over a SimPageScrollView pager and keeps the two in step. A segment
 * value change slides the pager to that page. Each page the pager shows selects the matching
 * segment and calls the show block. Pages come from the content block, one per item. Lists inside
 * the pages report their scrolling to subScrollViewDidScroll, which moves the optional header, and
 * updateHeaderTop restacks the segment header and pager beneath it. The last list to report, and
 * its offset, are kept in one record for the whole process.
 */
#include "kit/SimSegmentPageScrollView.h"

#include <algorithm>

#include "core/util/View+SimCategory.h"
#include "kit/SimBottomLineSegmentView.h"

namespace {

// The list that reported last and its last vertical offset, for every segment page view.
struct SimSegmentPageLastList {
  // Held weakly. Once the list is gone, lock() yields null, so the next report from any list
  // counts as a new list.
  std::weak_ptr<ui::View> list;
  float offset = 0;
};

// Function-local static: one record shared by every SimSegmentPageScrollView, created on first
// use.
SimSegmentPageLastList& simSegmentPageLastList() {
  static SimSegmentPageLastList last;
  return last;
}

}  // namespace

SimSegmentPageScrollView::SimSegmentPageScrollView(const gfx::Rect& frame) : ui::View(frame) {}

// setUp runs after make_shared rather than in the constructor, because it takes a shared pointer
// to the view itself.
std::shared_ptr<SimSegmentPageScrollView> SimSegmentPageScrollView::initWithFrame(const gfx::Rect& frame,
                                                                                  std::vector<std::string> items) {
  auto view = std::make_shared<SimSegmentPageScrollView>(frame);
  view->setUp(std::move(items));
  return view;
}

void SimSegmentPageScrollView::setUp(std::vector<std::string> items) {
  double w = bounds().size.width;
  segmentView_ = SimBottomLineSegmentView::initWithItems(std::move(items));
  segmentView_->setFrame({0, 0, w, kSegmentHeight});
  // The target callback, data source and delegate all hold the view weakly, so the subviews it
  // owns keep no strong reference back to it.
  std::weak_ptr<SimSegmentPageScrollView> weakSelf = sharedAs<SimSegmentPageScrollView>();
  segmentView_->addTarget(
      [weakSelf](ui::Control&, const ui::Event*) {
        if (auto self = weakSelf.lock()) self->clickOnSegment();
      },
      ui::ControlEventValueChanged);
  addSubview(segmentView_);
  // The pager starts at the segment header's bottom (45) and takes the rest of the height.
  double pagerTop = bottom(*segmentView_);
  pageScrollView_ = SimPageScrollView::initWithFrame({0, pagerTop, w, bounds().size.height - pagerTop});
  pageScrollView_->setShowsVerticalScrollIndicator(false);
  pageScrollView_->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
  pageScrollView_->setDataSource(weakSelf);
  pageScrollView_->setPageDelegate(weakSelf);
  addSubview(pageScrollView_);
}

const std::vector<std::string>& SimSegmentPageScrollView::items() const { return segmentView_->items(); }

void SimSegmentPageScrollView::setHeaderView(const std::shared_ptr<ui::View>& header) {
  // A different header replaces and detaches the old one; passing the same header only re-places
  // it. Either way the header goes back to top 0.
  auto current = headerView_.lock();
  if (header != current) {
    if (current) current->removeFromSuperview();
    headerView_ = header;
    if (header) addSubview(header);
  }
  updateHeaderTop(0);
}

// Stacking example: a 100-high header at -30 puts the segment header at 70, the pager at 115, and
// the pager's height at 480 − 115 = 365.
void SimSegmentPageScrollView::updateHeaderTop(double headerTop) {
  if (auto header = headerView_.lock()) {
    setTop(*header, headerTop);
    setTop(*segmentView_, bottom(*header));
  } else {
    setTop(*segmentView_, 0);
  }
  setTop(*pageScrollView_, bottom(*segmentView_));
  setHeight(*pageScrollView_, height(*this) - top(*pageScrollView_));
}

void SimSegmentPageScrollView::clickOnSegment() {
  // The pager animates to the page. pageScrollViewDidShowPage follows once the pager has settled.
  pageScrollView_->displayPage(segmentView_->selectedSegmentIndex(), true);
}

long SimSegmentPageScrollView::numberOfPagesForPageScrollView(SimPageScrollView&) {
  return static_cast<long>(items().size());
}

std::shared_ptr<ui::View> SimSegmentPageScrollView::viewForScrollView(SimPageScrollView&, long page) {
  // Without a content block, every page view is null.
  return conentViewAtIndexBlock_ ? conentViewAtIndexBlock_(page) : nullptr;
}

void SimSegmentPageScrollView::pageScrollViewDidShowPage(SimPageScrollView&, long page) {
  segmentView_->setSelectedSegmentIndex(page);
  if (showViewAtIndexBlock_) showViewAtIndexBlock_(page);
}

// A report from a list other than the last one only registers that list and stores its offset.
// Otherwise, with no header, the segment header is put back at 0 if needed. Style 1 always follows
// the finger. Style 0 follows while the header is still partly on screen and the list is past its
// start, and it pulls the header down on overscroll.
void SimSegmentPageScrollView::subScrollViewDidScroll(ui::ScrollView& list) {
  auto& last = simSegmentPageLastList();
  double y = list.contentOffset().y;
  auto header = headerView_.lock();
  bool follow = false;
  if (last.list.lock().get() != &list) {
    last.list = list.sharedAs<ui::View>();
  } else if (!header) {
    if (top(*segmentView_) != 0) updateHeaderTop(0);
  } else if (style_ == 1) {
    follow = true;
  } else if (style_ == 0) {
    double headerTop = top(*header);
    double headerHeight = height(*header);
    if (headerTop > -headerHeight && y > 0) {
      follow = true;
    } else if (headerTop >= -headerHeight && headerTop < 0 && y < 0) {
      double newTop = std::min(std::max(headerTop - y, -headerHeight), 0.0);
      if (newTop != headerTop) {
        updateHeaderTop(newTop);
        list.setContentOffset({0, 0});
        y = 0;
      }
    }
  }
  // The header moves only while the finger is down, so the glide after lifting leaves it alone. It
  // moves by the change since the last report, clamped to [−height, 0]: with top 0, last offset 0
  // and now 30, the new top is −30.
  if (follow && list.isTracking()) {
    double headerTop = top(*header);
    double newTop = std::min(std::max(headerTop - (y - last.offset), -height(*header)), 0.0);
    if (newTop != headerTop) updateHeaderTop(newTop);
  }
  // Stored on every path, including registration and the reset to 0.
  last.offset = static_cast<float>(y);
}
