#pragma once
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ui/ScrollView.h"

namespace fnd {
class Cancellable;
}  // namespace fnd

class SimPageScrollView;

// Held weakly; both required.
class SimPageScrollViewDataSource {
 public:
  virtual ~SimPageScrollViewDataSource() = default;
  virtual long numberOfPagesForPageScrollView(SimPageScrollView&) = 0;
  // Null: the page stays empty.
  virtual std::shared_ptr<ui::View> viewForScrollView(SimPageScrollView&, long page) = 0;
};

// Held weakly; each optional.
class SimPageScrollViewDelegate {
 public:
  virtual ~SimPageScrollViewDelegate() = default;
  virtual void pageScrollViewWillRemoveView(SimPageScrollView&, ui::View&, long /*page*/) {}
  virtual void pageScrollViewDidRemoveViewAtPage(SimPageScrollView&, long /*page*/) {}
  virtual void pageScrollViewDidShowPage(SimPageScrollView&, long /*page*/) {}
  virtual void pageScrollViewDidDisappearPage(SimPageScrollView&, long /*page*/) {}
  virtual void pageScrollViewDidScroll(SimPageScrollView&) {}
  virtual void pageScrollViewEndScroll(SimPageScrollView&) {}
};

// Posted when the shown page is left; the pager is the object and the page left the user
// info (a number).
inline constexpr const char* kSimPageScrollViewWillDisappearPageNoti = "kSimPageScrollViewWillDisappearPageNoti";

// A paging scroll view over any number of pages from a data source that keeps views only
// for a small window of pages around the shown one: the content holds just that window, so
// page p sits at (p - first page of the window) page sizes. The shown page is loaded at
// once, its neighbours kDelayedLoad later (a new layout cancels loads still waiting). The
// window is numberOfReusableViews pages wide, and is lowered for good to the page count
// whenever that is smaller.
class SimPageScrollView : public ui::ScrollView, public ui::ScrollViewDelegate {
 public:
  static constexpr long kNoPage = std::numeric_limits<long>::max();
  static constexpr double kDelayedLoad = 0.01;

  static std::shared_ptr<SimPageScrollView> initWithFrame(const gfx::Rect& frame);
  explicit SimPageScrollView(const gfx::Rect& frame);
  ~SimPageScrollView() override;

  std::shared_ptr<SimPageScrollViewDataSource> dataSource() const { return dataSource_.lock(); }
  void setDataSource(std::weak_ptr<SimPageScrollViewDataSource> d) { dataSource_ = std::move(d); }
  std::shared_ptr<SimPageScrollViewDelegate> pageDelegate() const { return pageDelegate_.lock(); }
  void setPageDelegate(std::weak_ptr<SimPageScrollViewDelegate> d) { pageDelegate_ = std::move(d); }
  bool isVerticalScroll() const { return vertical_; }
  void setVerticalScroll(bool v) { vertical_ = v; }
  long numberOfReusableViews() const { return reusable_; }
  void setNumberOfReusableViews(long n) { reusable_ = n; }
  // kNoPage before the first page is shown.
  long currentPageIndex() const { return current_; }
  const std::map<long, std::shared_ptr<ui::View>>& availablePages() const { return pages_; }
  std::shared_ptr<ui::View> viewForPage(long page) const;
  std::shared_ptr<ui::View> curPageView() const { return viewForPage(current_); }

  // Moves to the page; without animation (or when already there) the page is shown at
  // once, with animation when the move ends, touches being off until then.
  void displayPage(long page, bool animated);
  void clearPageAtIndex(long page);
  // Back to no page.
  void clearAllPageView();
  // The pages after it move one number down; the page at the same place (or the new last
  // one) is shown. Deleting the only page leaves no page and no content.
  void deletePageAtIndex(long page);
  void cancelDelayLoadBesideView();

  void willMoveToWindow(ui::Window* window) override;
  void layoutSubviews() override;
  std::string className() const override { return "SimPageScrollView"; }

  void scrollViewDidScroll(ui::ScrollView&) override;
  void scrollViewDidEndDragging(ui::ScrollView&, bool willDecelerate) override;
  void scrollViewDidEndDecelerating(ui::ScrollView&) override;
  void scrollViewDidEndScrollingAnimation(ui::ScrollView&) override;

 private:
  void setUp();
  double pageSize() const;
  gfx::Point offsetAlong(double distance) const;
  void setupScrollViewForDisplayingPage(long page);
  void loadViewAtIndex(long page);
  void updatePositionAtIndex(long page);
  void scrollViewEndScroll();

  std::weak_ptr<SimPageScrollViewDataSource> dataSource_;
  std::weak_ptr<SimPageScrollViewDelegate> pageDelegate_;
  bool vertical_ = false;
  long reusable_ = 3;
  long current_ = kNoPage;
  long minPage_ = 0;
  long maxPage_ = 0;
  std::map<long, std::shared_ptr<ui::View>> pages_;
  std::vector<long> waiting_;
  std::shared_ptr<fnd::Cancellable> delayedLoad_;
  bool movingWithoutAnimation_ = false;
  gfx::Size laidOutSize_;
};
