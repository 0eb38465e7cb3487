/*
 * Builds the zoomable picture and its two tap recognizers lazily, the first time the picture is
 * asked for or the view joins a superview, and makes the view its own scroll delegate. Both tap
 * callbacks go through weak calls, so the recognizers never keep the view alive. The double tap
 * converts its location into the picture's own coordinates before zooming. After each zoom step
 * the scroll view reports back, and the picture's frame is re-centred.
 */
#include "features/feed/QLImageBrowserZoomImageView.h"

#include <cmath>

#include "fnd/WeakCall.h"
#include "ui/ImageView.h"
#include "ui/TapGestureRecognizer.h"

QLImageBrowserZoomImageView::QLImageBrowserZoomImageView(const gfx::Rect& frame) : ui::ScrollView(frame) {
  setClipsToBounds(true);
}

const std::shared_ptr<ui::ImageView>& QLImageBrowserZoomImageView::zoomImageView() {
  setUp();
  return zoomImageView_;
}

void QLImageBrowserZoomImageView::didMoveToSuperview() {
  ui::ScrollView::didMoveToSuperview();
  setUp();
}

// Each axis is handled on its own. A 200-wide picture in a 320-wide view gets x = floor(120 / 2) =
// 60. A picture as wide as the view, or wider, gets x = 0, so scrolling starts at its edge.
gfx::Rect QLImageBrowserZoomImageView::centredFrame(gfx::Rect imageFrame, gfx::Size ownSize) {
  // Whole points, so a centred picture never blurs across a pixel edge.
  imageFrame.origin.x =
      imageFrame.size.width < ownSize.width ? std::floor(static_cast<float>((ownSize.width - imageFrame.size.width) / 2)) : 0;
  imageFrame.origin.y = imageFrame.size.height < ownSize.height
                            ? std::floor(static_cast<float>((ownSize.height - imageFrame.size.height) / 2))
                            : 0;
  return imageFrame;
}

void QLImageBrowserZoomImageView::setUp() {
  // The picture's existence marks setup as done, so later calls from the getter or from a new
  // superview return at once.
  if (zoomImageView_) return;
  // The same self handle serves as the scroll delegate and as the weak target of both recognizer
  // callbacks.
  auto self = sharedAs<QLImageBrowserZoomImageView>();
  setDelegate(self);
  setMinimumZoomScale(kMinimumZoomScale);
  setMaximumZoomScale(kMaximumZoomScale);
  zoomImageView_ = std::make_shared<ui::ImageView>();
  zoomImageView_->setUserInteractionEnabled(true);
  addSubview(zoomImageView_);

  singleTap_ = std::make_shared<ui::TapGestureRecognizer>(
      fnd::weakCall(self, &QLImageBrowserZoomImageView::handleSingleTap));
  doubleTap_ = std::make_shared<ui::TapGestureRecognizer>(
      fnd::weakCall(self, [](QLImageBrowserZoomImageView& view, ui::GestureRecognizer& tap) {
        view.handleDoubleTap(tap.locationInView(view.zoomImageView_.get()));
      }));
  doubleTap_->setNumberOfTapsRequired(2);
  singleTap_->requireGestureRecognizerToFail(doubleTap_);
  addGestureRecognizer(singleTap_);
  addGestureRecognizer(doubleTap_);
}

void QLImageBrowserZoomImageView::handleSingleTap() {
  if (didClickToQuitBlock_) didClickToQuitBlock_();
}

void QLImageBrowserZoomImageView::handleDoubleTap(gfx::Point point) {
  // Any scale above 1× counts as zoomed, so a double tap there always animates back to 1×.
  if (zoomScale() > minimumZoomScale()) {
    setZoomScale(minimumZoomScale(), true);
    return;
  }
  // At 3× the view shows a rectangle a third of its own size. On a 375×600 view that rectangle is
  // 125×200, centred on the tap, so a tap at (100,300) zooms to (37.5, 200, 125, 200).
  const double width = bounds().size.width / kMaximumZoomScale;
  const double height = bounds().size.height / kMaximumZoomScale;
  zoomToRect({point.x - width / 2, point.y - height / 2, width, height}, true);
}

std::shared_ptr<ui::View> QLImageBrowserZoomImageView::viewForZooming(ui::ScrollView&) { return zoomImageView(); }

void QLImageBrowserZoomImageView::scrollViewDidZoom(ui::ScrollView&) {
  // The frame is read after the scroll view has scaled it, so only its origin changes here and its
  // size keeps the current zoom.
  zoomImageView_->setFrame(centredFrame(zoomImageView_->frame(), bounds().size));
}
