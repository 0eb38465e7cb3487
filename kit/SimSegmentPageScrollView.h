#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kit/SimPageScrollView.h"
#include "ui/View.h"

class SimBottomLineSegmentView;

// A segment header over a pager of one page per item, kept in step both ways, with an
// optional header view above them that slides away as the list inside a page scrolls (the
// list reports through triggerSegmentPageScrollView).
//
// Style 0: the header slides up as the list is dragged up and comes back only when the list
// is pulled down past its start. Style 1: it follows every move of the finger both ways.
// Other styles keep it still. The header never goes above minus its height nor below 0.
//
// Which list reported last, and its last offset, are shared by every segment page view of
// the process: a list of another pager only resets the reference, never moves a header.
class SimSegmentPageScrollView : public ui::View,
                                 public SimPageScrollViewDataSource,
                                 public SimPageScrollViewDelegate {
 public:
  static constexpr double kSegmentHeight = 45;

  static std::shared_ptr<SimSegmentPageScrollView> initWithFrame(const gfx::Rect& frame,
                                                                 std::vector<std::string> items);
  explicit SimSegmentPageScrollView(const gfx::Rect& frame);

  // Held weakly; added as a subview.
  std::shared_ptr<ui::View> headerView() const { return headerView_.lock(); }
  void setHeaderView(const std::shared_ptr<ui::View>& header);
  long style() const { return style_; }
  void setStyle(long style) { style_ = style; }
  void setConentViewAtIndexBlock(std::function<std::shared_ptr<ui::View>(long)> block) {
    conentViewAtIndexBlock_ = std::move(block);
  }
  void setShowViewAtIndexBlock(std::function<void(long)> block) { showViewAtIndexBlock_ = std::move(block); }
  const std::shared_ptr<SimPageScrollView>& pageScrollView() const { return pageScrollView_; }
  const std::shared_ptr<SimBottomLineSegmentView>& segmentView() const { return segmentView_; }
  const std::vector<std::string>& items() const;

  // Places the header at `top`, the segment header under it and the pager below to the
  // bottom.
  void updateHeaderTop(double top);
  // A list inside a page scrolled.
  void subScrollViewDidScroll(ui::ScrollView& list);

  long numberOfPagesForPageScrollView(SimPageScrollView&) override;
  std::shared_ptr<ui::View> viewForScrollView(SimPageScrollView&, long page) override;
  void pageScrollViewDidShowPage(SimPageScrollView&, long page) override;

  std::string className() const override { return "SimSegmentPageScrollView"; }

 private:
  void setUp(std::vector<std::string> items);
  void clickOnSegment();

  std::weak_ptr<ui::View> headerView_;
  long style_ = 0;
  std::function<std::shared_ptr<ui::View>(long)> conentViewAtIndexBlock_;
  std::function<void(long)> showViewAtIndexBlock_;
  std::shared_ptr<SimPageScrollView> pageScrollView_;
  std::shared_ptr<SimBottomLineSegmentView> segmentView_;
};
