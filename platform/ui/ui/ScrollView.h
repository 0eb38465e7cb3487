#pragma once
#include <cstdint>
#include <functional>
#include <vector>
#include <memory>

#include "fnd/Clock.h"
#include "gfx/Geometry.h"
#include "ui/View.h"

namespace ui {

class GestureRecognizerDelegate;
class PanGestureRecognizer;
class PinchGestureRecognizer;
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
  // The view that zooms; none (the default) leaves the scroll view unzoomable.
  virtual std::shared_ptr<View> viewForZooming(ScrollView&) { return nullptr; }
  virtual void scrollViewWillBeginZooming(ScrollView&, View* /*view*/) {}
  // After every zoom step, inside the animation of an animated one: the place where the
  // owner moves the zoomed view (centres one smaller than the bounds).
  virtual void scrollViewDidZoom(ScrollView&) {}
  // After a pinch (and its bounce back) and after an animated zoom.
  virtual void scrollViewDidEndZooming(ScrollView&, View* /*view*/, double /*scale*/) {}
};

// A view whose bounds origin (the content offset) moves over content of contentSize.
// A pan moves the content with the finger: past the edges at half speed while it bounces,
// not at all along an axis it cannot scroll. On release it settles, over kSettleDuration
// on the clock, at a deterministic rest: with paging, the page nearest the release point,
// moved one page on in the direction of a flick faster than kPagingFlickSpeed; without,
// where the finger left it, brought back within the edges. No momentum is simulated.
//
// Zooming scales the delegate's view for zooming with a transform, places it at the
// content's origin and makes the content size its scaled size; the delegate's did-zoom
// then may move it. A pinch keeps the content point under the fingers' centre there; past
// the zoom limits it zooms at the square root of the rate while bouncesZoom is on, and on
// release springs back within the limits over kSettleDuration.
class ScrollView : public View {
 public:
  static constexpr double kSettleDuration = 0.3;
  static constexpr double kPagingFlickSpeed = 300;
  static constexpr double kAnimatedScrollDuration = 0.3;
  static constexpr double kAnimatedZoomDuration = 0.3;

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

  double minimumZoomScale() const { return minimumZoomScale_; }
  void setMinimumZoomScale(double scale);
  double maximumZoomScale() const { return maximumZoomScale_; }
  void setMaximumZoomScale(double scale);
  double zoomScale() const { return zoomScale_; }
  // Clamped to the limits; the centre of the visible area stays where it is in the zoomed
  // view. Nothing happens without a view for zooming.
  void setZoomScale(double scale, bool animated = false);
  // Zooms so that `rect`, in the zoomed view's own coordinates, fills the bounds as far as
  // the limits allow, centred, the offset kept within the content.
  void zoomToRect(const gfx::Rect& rect, bool animated);
  bool bouncesZoom() const { return bouncesZoom_; }
  void setBouncesZoom(bool b) { bouncesZoom_ = b; }
  bool isZooming() const { return zooming_; }
  bool isZoomBouncing() const { return zoomBouncing_; }

  bool isDragging() const { return dragging_; }
  bool isDecelerating() const { return decelerating_; }
  bool isTracking() const { return dragging_; }

  std::shared_ptr<ScrollViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<ScrollViewDelegate> d) { delegate_ = std::move(d); }

  // Made with the first use; the scroll view's own.
  const std::shared_ptr<PanGestureRecognizer>& panGestureRecognizer();
  // Made with the pan; enabled while the zoom limits differ.
  const std::shared_ptr<PinchGestureRecognizer>& pinchGestureRecognizer();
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
  void handlePinch(PinchGestureRecognizer& pinch);
  std::shared_ptr<View> zoomingView();
  // Scales `view` and shows its `point` at `at` of the visible area.
  void zoomAbout(View& view, double scale, gfx::Point point, gfx::Point at, bool clampOffset);
  void animateZoom(View& view, double scale, gfx::Point point, gfx::Point at, fnd::Seconds duration);
  double clampedZoomScale(double scale) const;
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
  std::shared_ptr<PinchGestureRecognizer> pinch_;
  std::weak_ptr<ScrollViewDelegate> delegate_;
  std::vector<ScrollObserver> observers_;
  gfx::Point dragStartOffset_;
  double minimumZoomScale_ = 1;
  double maximumZoomScale_ = 1;
  double zoomScale_ = 1;
  double pinchStartScale_ = 1;
  gfx::Point pinchPoint_;  // in the zoomed view
  gfx::Point pinchAt_;     // in the visible area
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
  bool bouncesZoom_ = true;
  bool zooming_ = false;
  bool zoomBouncing_ = false;
};

}  // namespace ui
