#pragma once
#include <functional>
#include <vector>
#include <memory>

#include "gfx/Geometry.h"
#include "ui/View.h"

namespace ui {

class GestureRecognizerDelegate;
class PanGestureRecognizer;
class ScrollView;

// Held weakly; every method is optional.
class ScrollViewDelegate {
 public:
  virtual ~ScrollViewDelegate() = default;
  virtual void scrollViewDidScroll(ScrollView&) {}
  virtual void scrollViewWillBeginDragging(ScrollView&) {}
  // May change where the scroll comes to rest.
  virtual void scrollViewWillEndDragging(ScrollView&, gfx::Point /*velocity*/, gfx::Point& /*targetOffset*/) {}
  virtual void scrollViewDidEndDragging(ScrollView&, bool /*willDecelerate*/) {}
  virtual void scrollViewWillBeginDecelerating(ScrollView&) {}
  virtual void scrollViewDidEndDecelerating(ScrollView&) {}
  virtual void scrollViewDidEndScrollingAnimation(ScrollView&) {}
};

// A view whose bounds origin (the content offset) moves over content of contentSize.
// A pan moves the content with the finger: past the edges at half speed while it bounces,
// not at all along an axis it cannot scroll. On release it settles, over kSettleDuration
// on the clock, at a deterministic rest: with paging, the page nearest the release point,
// moved one page on in the direction of a flick faster than kPagingFlickSpeed; without,
// where the finger left it, brought back within the edges. No momentum is simulated.
class ScrollView : public View {
 public:
  static constexpr double kSettleDuration = 0.3;
  static constexpr double kPagingFlickSpeed = 300;
  static constexpr double kAnimatedScrollDuration = 0.3;

  explicit ScrollView(const gfx::Rect& frame = {});

  gfx::Point contentOffset() const { return bounds().origin; }
  void setContentOffset(gfx::Point offset);
  // Animated: the offset changes now, the content moves on the clock and the delegate
  // hears scrollViewDidEndScrollingAnimation when it arrives.
  void setContentOffset(gfx::Point offset, bool animated);
  gfx::Size contentSize() const { return contentSize_; }
  void setContentSize(gfx::Size s);
  gfx::EdgeInsets contentInset() const { return contentInset_; }
  void setContentInset(gfx::EdgeInsets e);
  gfx::EdgeInsets scrollIndicatorInsets() const { return indicatorInsets_; }
  void setScrollIndicatorInsets(gfx::EdgeInsets e) { indicatorInsets_ = e; }
  // The range of offsets at rest.
  gfx::Point minimumContentOffset() const;
  gfx::Point maximumContentOffset() const;
  // Makes the rect visible with the least movement.
  void scrollRectToVisible(const gfx::Rect& rect, bool animated);

  bool isScrollEnabled() const { return scrollEnabled_; }
  void setScrollEnabled(bool e);
  bool isPagingEnabled() const { return pagingEnabled_; }
  void setPagingEnabled(bool p) { pagingEnabled_ = p; }
  bool bounces() const { return bounces_; }
  void setBounces(bool b) { bounces_ = b; }
  bool alwaysBounceVertical() const { return alwaysBounceVertical_; }
  void setAlwaysBounceVertical(bool b) { alwaysBounceVertical_ = b; }
  bool alwaysBounceHorizontal() const { return alwaysBounceHorizontal_; }
  void setAlwaysBounceHorizontal(bool b) { alwaysBounceHorizontal_ = b; }
  bool showsVerticalScrollIndicator() const { return showsVertical_; }
  void setShowsVerticalScrollIndicator(bool s) { showsVertical_ = s; }
  bool showsHorizontalScrollIndicator() const { return showsHorizontal_; }
  void setShowsHorizontalScrollIndicator(bool s) { showsHorizontal_ = s; }
  bool scrollsToTop() const { return scrollsToTop_; }
  void setScrollsToTop(bool s) { scrollsToTop_ = s; }

  bool isDragging() const { return dragging_; }
  bool isDecelerating() const { return decelerating_; }
  bool isTracking() const { return dragging_; }

  std::shared_ptr<ScrollViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<ScrollViewDelegate> d) { delegate_ = std::move(d); }

  // Made with the first use; the scroll view's own.
  const std::shared_ptr<PanGestureRecognizer>& panGestureRecognizer();
  // Whether a drag that has moved by `translation` scrolls this view. One that scrolls along
  // one axis only leaves a drag mostly along the other to the views around it, so a table
  // inside a horizontally paged scroll view lets a sideways swipe turn the page.
  bool panMayBegin(gfx::Point translation) const;

  // For parts that follow the scrolling beside the delegate (a pull-to-refresh header):
  // told after the delegate of every offset change, and before the delegate when a drag
  // ends, early enough to change the insets the content then settles within.
  enum class ScrollEvent { DidScroll, WillEndDragging };
  using ScrollObserver = std::function<void(ScrollView&, ScrollEvent)>;
  void addScrollObserver(ScrollObserver observer) { observers_.push_back(std::move(observer)); }

  void didMoveToSuperview() override { panGestureRecognizer(); }
  std::string className() const override { return "ScrollView"; }

 protected:
  // Every change of the offset ends here; the table view lays its rows out from it.
  virtual void contentOffsetDidChange() {}

 private:
  void handlePan(PanGestureRecognizer& pan);
  bool canScrollHorizontally() const;
  bool canScrollVertically() const;
  gfx::Point clamped(gfx::Point offset) const;
  gfx::Point restingOffset(gfx::Point offset, gfx::Point velocity) const;
  void settle(gfx::Point target);
  void applyOffset(gfx::Point offset);
  void notifyObservers(ScrollEvent event);

  gfx::Size contentSize_;
  gfx::EdgeInsets contentInset_;
  gfx::EdgeInsets indicatorInsets_;
  std::shared_ptr<PanGestureRecognizer> pan_;
  std::shared_ptr<GestureRecognizerDelegate> panDirection_;
  std::weak_ptr<ScrollViewDelegate> delegate_;
  std::vector<ScrollObserver> observers_;
  gfx::Point dragStartOffset_;
  std::uint64_t settleSerial_ = 0;
  bool scrollEnabled_ = true;
  bool pagingEnabled_ = false;
  bool bounces_ = true;
  bool alwaysBounceVertical_ = false;
  bool alwaysBounceHorizontal_ = false;
  bool showsVertical_ = true;
  bool showsHorizontal_ = true;
  bool scrollsToTop_ = true;
  bool dragging_ = false;
  bool decelerating_ = false;
};

}  // namespace ui
