#pragma once
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ui/ScrollView.h"
#include "ui/View.h"

class FlowScrollView;
class SimScaleFlowView;

// Held weakly.
class SimScaleFlowViewDataSource {
 public:
  virtual ~SimScaleFlowViewDataSource() = default;
  virtual gfx::Size sizeForFlowView(SimScaleFlowView&) = 0;
  virtual long numberOfPagesInFlowView(SimScaleFlowView&) = 0;
  virtual std::shared_ptr<ui::View> flowViewViewAtIndex(SimScaleFlowView&, long index) = 0;
  // Optional: a view set at the left edge of the card's slot. Null: none.
  virtual std::shared_ptr<ui::View> flowViewSeparateLineAtIndex(SimScaleFlowView&, long /*index*/) {
    return nullptr;
  }
};

// Held weakly; each optional.
class SimScaleFlowViewDelegate {
 public:
  virtual ~SimScaleFlowViewDelegate() = default;
  virtual void flowViewWillDisppearPage(SimScaleFlowView&, long /*page*/) {}
  virtual void flowViewDidShowPage(SimScaleFlowView&, long /*page*/) {}
};

// A horizontal row of equal cards, one page per card: the card in the middle is scaled to
// maxViewScale, the others to minViewScale, and cards are loaded as their slot comes within
// offScreenX of the view's edges and faded out (kFadeDuration) when it leaves. The paging
// scroll view is one slot wide in the middle and does not clip, so the neighbours show at
// both sides; touches beside it reach the cards there, and drags anywhere turn the cards.
class SimScaleFlowView : public ui::View, public ui::ScrollViewDelegate {
 public:
  static constexpr long kNoPage = std::numeric_limits<long>::max();
  static constexpr double kFadeDuration = 0.2;

  static std::shared_ptr<SimScaleFlowView> initWithFrame(const gfx::Rect& frame);
  explicit SimScaleFlowView(const gfx::Rect& frame);

  std::shared_ptr<SimScaleFlowViewDataSource> dataSource() const { return dataSource_.lock(); }
  void setDataSource(std::weak_ptr<SimScaleFlowViewDataSource> d) { dataSource_ = std::move(d); }
  std::shared_ptr<SimScaleFlowViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<SimScaleFlowViewDelegate> d) { delegate_ = std::move(d); }
  // Both scales start at 0: set them before reloadData.
  double minViewScale() const { return minScale_; }
  void setMinViewScale(double s) { minScale_ = s; }
  double maxViewScale() const { return maxScale_; }
  void setMaxViewScale(double s) { maxScale_ = s; }
  double viewGap() const { return gap_; }
  void setViewGap(double g) { gap_ = g; }
  double offScreenX() const { return offScreenX_; }
  void setOffScreenX(double x) { offScreenX_ = x; }
  long currentIndex() const { return current_; }
  // Null before the first reloadData.
  const std::shared_ptr<FlowScrollView>& scrollView() const { return scrollView_; }
  gfx::Size baseViewSize() const { return baseSize_; }
  // One slot: floor(card × maxViewScale + viewGap) in each dimension.
  gfx::Size maxViewSize() const { return slotSize_; }
  long viewCount() const { return count_; }
  std::shared_ptr<ui::View> viewForPage(long page) const;
  std::vector<std::shared_ptr<ui::View>> allVisibleViews() const;

  // Drops every card and asks the data source again; cards come with the next layout pass.
  void reloadData();
  // Loads, scales and drops cards for the scroll view's offset.
  void refreshLayoutView();
  void scrollToPage(long page, bool animated);

  std::shared_ptr<ui::View> hitTest(gfx::Point point, const ui::Event* event) override;
  std::string className() const override { return "SimScaleFlowView"; }

  void scrollViewDidScroll(ui::ScrollView&) override { refreshLayoutView(); }
  void scrollViewDidEndDragging(ui::ScrollView&, bool willDecelerate) override;
  void scrollViewDidEndDecelerating(ui::ScrollView&) override { scrollViewEndScroll(); }
  void scrollViewDidEndScrollingAnimation(ui::ScrollView&) override;

 private:
  void setUp();
  void scrollViewEndScroll();
  void loadCard(long index);

  std::weak_ptr<SimScaleFlowViewDataSource> dataSource_;
  std::weak_ptr<SimScaleFlowViewDelegate> delegate_;
  double minScale_ = 0;
  double maxScale_ = 0;
  double gap_ = 0;
  double offScreenX_ = 50;
  long current_ = kNoPage;
  std::shared_ptr<FlowScrollView> scrollView_;
  gfx::Size baseSize_;
  gfx::Size slotSize_;
  long count_ = 0;
  std::map<long, std::shared_ptr<ui::View>> viewDict_;
  // Kept for the pages loaded once since the last reload, so a card loaded again finds its
  // separator still in place instead of stacking another.
  std::map<long, std::shared_ptr<ui::View>> separators_;
  bool movingWithoutAnimation_ = false;
};
