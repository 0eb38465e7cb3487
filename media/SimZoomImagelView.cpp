/*
 * Shows one photo-browser page. make calls setUp only after the page is shared, because setUp
 * hands weak references to the page to the notification observers, the scroll delegate, the
 * shown-image observer and the gesture targets. setPhoto leads to beginDisplayImage, which shows
 * the loaded picture or the thumbnail and asks the model to load. The model's begin notification
 * brings up the progress circle, and its finish calls finishLoadImage, which either displays again
 * or shows the error picture. showImage sets the image view and the observed property; its
 * subscriber refits the zoom range, and layout and zoom callbacks keep the picture centred.
 */
#include "media/SimZoomImagelView.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/util/SimImageCache.h"
#include "gfx/Image.h"
#include "media/CircularProgressView.h"
#include "media/SimPhotoModel.h"
#include "ui/GestureRecognizer.h"
#include "ui/ImageView.h"
#include "ui/LongPressGestureRecognizer.h"
#include "ui/Screen.h"
#include "ui/TapGestureRecognizer.h"
#include "ui/ViewAnimation.h"
#include "webimage/ImageView+WebImage.h"

namespace {

constexpr double kPhoneMaximumZoom = 3;
constexpr double kPadMaximumZoom = 4;
constexpr double kImageFadeIn = 0.1;

// The centre is floored to whole points.
void centreIn(ui::View& view, const gfx::Rect& bounds) {
  view.setCenter({std::floor(bounds.midX()), std::floor(bounds.midY())});
}

}  // namespace

std::shared_ptr<SimZoomImagelView> SimZoomImagelView::make(const gfx::Rect& frame) {
  auto page = std::make_shared<SimZoomImagelView>(frame);
  page->setUp();
  return page;
}

SimZoomImagelView::SimZoomImagelView(const gfx::Rect& frame) : ui::View(frame) {}

std::shared_ptr<ui::View> SimZoomImagelView::imageViewAsView() const { return imageView_; }

void SimZoomImagelView::setUp() {
  std::weak_ptr<SimZoomImagelView> weak = sharedAs<SimZoomImagelView>();
  auto& center = fnd::NotificationCenter::defaultCenter();
  // These observers take any sender, so every page hears every model and compares the sender with
  // its own photo. Notifications from a model the page no longer shows are ignored.
  modelTokens_.push_back(center.addObserver(SimPhotoModel::kBeginNotification, nullptr, [weak](const fnd::Notification& n) {
    auto self = weak.lock();
    if (self && self->photo_ && n.object == self->photo_.get()) self->showLoadingIndicator(true);
  }));
  modelTokens_.push_back(center.addObserver(SimPhotoModel::kFinishNotification, nullptr, [weak](const fnd::Notification& n) {
    auto self = weak.lock();
    if (self && self->photo_ && n.object == self->photo_.get()) self->finishLoadImage();
  }));

  scrollView_ = std::make_shared<ui::ScrollView>(bounds());
  scrollView_->setBackgroundColor(gfx::Color::black());
  // Makes the page the delegate, so the scroll view zooms the image view and reports each zoom
  // step back to the page.
  scrollView_->setDelegate(std::weak_ptr<ui::ScrollViewDelegate>(sharedAs<SimZoomImagelView>()));
  scrollView_->setShowsHorizontalScrollIndicator(false);
  scrollView_->setShowsVerticalScrollIndicator(false);
  scrollView_->setBouncesZoom(true);
  scrollView_->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
  scrollView_->setClipsToBounds(false);
  addSubview(scrollView_);

  imageView_ = std::make_shared<ui::ImageView>();
  imageView_->setUserInteractionEnabled(true);
  imageView_->setContentMode(ui::ContentMode::ScaleAspectFit);
  imageView_->setClipsToBounds(false);
  scrollView_->addSubview(imageView_);
  // The subscriber passes in the image view's own picture, which showImage has already set by the
  // time the property changes.
  shownImage_.subscribe(weak, [weak](const std::shared_ptr<const gfx::Image>&) {
    auto self = weak.lock();
    if (!self) return;
    self->setAlpha(1);
    self->updateImage(self->imageView_->image());
  });

  auto single = std::make_shared<ui::TapGestureRecognizer>();
  auto twice = std::make_shared<ui::TapGestureRecognizer>();
  twice->setNumberOfTapsRequired(2);
  // The single tap waits for the double tap to fail, so a double tap never also fires the
  // single-tap block.
  single->requireGestureRecognizerToFail(twice);
  auto press = std::make_shared<ui::LongPressGestureRecognizer>();
  single->addTarget([weak](ui::GestureRecognizer& g) { if (auto self = weak.lock()) self->didRecognizeSingleTap(g); });
  twice->addTarget([weak](ui::GestureRecognizer& g) { if (auto self = weak.lock()) self->didRecognizeDoubleTap(g); });
  press->addTarget([weak](ui::GestureRecognizer& g) { if (auto self = weak.lock()) self->didRecognizeLongPress(g); });
  scrollView_->addGestureRecognizer(single);
  scrollView_->addGestureRecognizer(twice);
  scrollView_->addGestureRecognizer(press);
}

void SimZoomImagelView::setZoomScrollViewBgColor(std::optional<gfx::Color> color) {
  scrollView_->setBackgroundColor(color.value_or(gfx::Color::black()));
}

void SimZoomImagelView::setPhoto(std::shared_ptr<SimPhotoModel> photo) {
  // The previous model's download is cancelled only when the model actually changes. Passing the
  // same model again leaves its load running.
  if (photo_ && photo_ != photo) photo_->cancelImageLoad();
  photo_ = std::move(photo);
  beginDisplayImage();
}

void SimZoomImagelView::showImage(std::shared_ptr<const gfx::Image> image) {
  imageView_->setImage(image);
  shownImage_.setValue(std::move(image));
}

void SimZoomImagelView::beginDisplayImage() {
  if (progressView_) progressView_->setHidden(true);
  if (errorImageView_) errorImageView_->setHidden(true);
  if (!photo_) {
    showImageFailure(true);
    return;
  }
  if (photo_->loadedImage()) {
    showImage(photo_->loadedImage());
  } else {
    // Until the load ends, the thumbnail (possibly none) stands in for the picture.
    showImage(photo_->thumbImage());
    photo_->tryLoadImage();
  }
  // The model may have finished inside tryLoadImage and shown its picture already.
  if (photo_ && photo_->overlayURL()) {
    if (!overlayImageView_) {
      overlayImageView_ = std::make_shared<ui::ImageView>(imageView_->bounds());
      overlayImageView_->setContentMode(imageView_->contentMode());
      overlayImageView_->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
      // The overlay's picture is requested once, when its view is created; later calls only
      // reposition the view.
      webimage::setImageWithURL(*overlayImageView_, photo_->overlayURL()->absoluteString());
      imageView_->addSubview(overlayImageView_);
    }
    // Its frame follows the image view's bounds, which change with each picture.
    overlayImageView_->setFrame(imageView_->bounds());
  } else if (overlayImageView_) {
    // A model without an overlay address removes any overlay left from before.
    overlayImageView_->removeFromSuperview();
    overlayImageView_.reset();
  }
  setNeedsLayout();
}

void SimZoomImagelView::updateImage(const std::shared_ptr<const gfx::Image>& image) {
  // With no picture, only the zoom range is reset: the size is empty, so both limits become 0.
  if (!image) {
    setMaxMinZoomScalesForCurrentBounds();
    return;
  }
  setAlpha(1);
  // When called through the shown-image observer, the image already equals the view's, so this
  // branch only restores the opacity. The fade runs only when a caller passes a different picture.
  if (image == imageView_->image()) {
    imageView_->setAlpha(1);
  } else {
    if (imageView_->image()) {
      imageView_->setAlpha(0);
      auto view = imageView_;
      // The new picture fades in from transparent over 0.1 seconds.
      ui::ViewAnimation::animate(fnd::Seconds(kImageFadeIn), fnd::Seconds(0), ui::ViewAnimationOptionCurveEaseIn,
                                 [view] { view->setAlpha(1); }, nullptr);
    }
    imageView_->setImage(image);
  }
  setMaxMinZoomScalesForCurrentBounds();
}

// The minimum is the scale at which the whole picture fits the page. For a 375x667 page and a
// 750x150 picture it is min(0.5, 4.45) = 0.5. The maximum is 4 on a pad and 3 otherwise. An empty
// picture leaves both limits at 0.
void SimZoomImagelView::setMaxMinZoomScalesForCurrentBounds() {
  const auto image = imageView_->image();
  const gfx::Size page = scrollView_->bounds().size;
  const gfx::Size picture = image ? image->size() : gfx::Size{};
  double minimum = 0, maximum = 0;
  if (picture.width > 0 && picture.height > 0) {
    minimum = std::min(page.width / picture.width, page.height / picture.height);
    maximum = ui::Screen::main().idiom() == ui::UserInterfaceIdiom::Pad ? kPadMaximumZoom : kPhoneMaximumZoom;
  }
  // Back to the picture unzoomed at its own size, then zoomed to fit.
  scrollView_->setMinimumZoomScale(1);
  scrollView_->setMaximumZoomScale(1);
  scrollView_->setZoomScale(1);
  // Setting the frame while the scale is 1 makes it equal the picture's own size, which then
  // becomes the content size.
  imageView_->setFrame({0, 0, picture.width, picture.height});
  scrollView_->setMaximumZoomScale(maximum);
  scrollView_->setMinimumZoomScale(minimum);
  scrollView_->setContentSize(imageView_->frame().size);
  // The zoom is left untouched when there is no picture to fit.
  if (minimum > 0) scrollView_->setZoomScale(minimum);
  setNeedsLayout();
}

void SimZoomImagelView::centreImageView() {
  const gfx::Size outer = scrollView_->bounds().size;
  const gfx::Rect frame = imageView_->frame();
  // A frame smaller than the page is offset by half the spare space: a 300-wide frame on a
  // 375-wide page gets x = 37. A larger frame stays at 0, so scrolling reaches both edges.
  const double x = frame.size.width < outer.width ? std::floor((outer.width - frame.size.width) / 2) : 0;
  const double y = frame.size.height < outer.height ? std::floor((outer.height - frame.size.height) / 2) : 0;
  // Nothing is set when the picture is already in place, which avoids a redundant frame change on
  // every zoom step.
  if (frame.origin.x == x && frame.origin.y == y) return;
  imageView_->setCenter({x + frame.size.width / 2, y + frame.size.height / 2});
}

void SimZoomImagelView::layoutSubviews() {
  if (errorImageView_) centreIn(*errorImageView_, bounds());
  if (progressView_) centreIn(*progressView_, bounds());
  centreImageView();
}

void SimZoomImagelView::scrollViewDidZoom(ui::ScrollView& scrollView) {
  // A picture zoomed out below the page's size stays in the middle at every step.
  centreImageView();
  // At the fitting zoom nothing can move: a drag then belongs to whatever pages the pages.
  scrollView.setScrollEnabled(scrollView.zoomScale() > scrollView.minimumZoomScale());
}

// Hiding removes the progress view and drops it; the next show creates a new one.
void SimZoomImagelView::showLoadingIndicator(bool show) {
  if (!show) {
    if (progressView_) progressView_->removeFromSuperview();
    progressView_.reset();
    return;
  }
  if (errorImageView_) errorImageView_->setHidden(true);
  if (!progressView_) {
    progressView_ = std::make_shared<CircularProgressView>(gfx::Rect{0, 0, kProgressSide, kProgressSide});
    // Non-interactive, so touches fall through to the scroll view's gestures.
    progressView_->setUserInteractionEnabled(false);
    addSubview(progressView_);
  }
  progressView_->setHidden(false);
  centreIn(*progressView_, bounds());
}

void SimZoomImagelView::showImageFailure(bool show) {
  if (!show) {
    if (errorImageView_) errorImageView_->removeFromSuperview();
    errorImageView_.reset();
    return;
  }
  if (progressView_) progressView_->setHidden(true);
  // The zoom range is refitted even on failure. If a thumbnail is shown, it stays in place of the
  // error picture.
  setMaxMinZoomScalesForCurrentBounds();
  if (imageView_->image()) return;
  if (!errorImageView_) {
    errorImageView_ = std::make_shared<ui::ImageView>(SimImageCache::imageNamed(kErrorImageName, true));
    addSubview(errorImageView_);
  }
  errorImageView_->setHidden(false);
  centreIn(*errorImageView_, bounds());
}

void SimZoomImagelView::finishLoadImage() {
  // The finish observer calls this only when photo_ is set and is the sender, so photo_ is not
  // null here.
  if (photo_->loadedImage()) {
    beginDisplayImage();
  } else {
    showImageFailure(true);
  }
}

void SimZoomImagelView::didRecognizeSingleTap(ui::GestureRecognizer& gesture) {
  if (singlTap_) singlTap_(*this, gesture);
}

void SimZoomImagelView::didRecognizeDoubleTap(ui::GestureRecognizer& gesture) {
  const double minimum = scrollView_->minimumZoomScale();
  // From the fitting zoom, a double tap zooms to the scale halfway to the maximum, centred on the
  // tap in image-view coordinates. With a minimum of 0.5 and a maximum of 3 that is 1.75, so a
  // 375x667 page shows about 214x381 of the picture. From any other zoom, it returns to the fit.
  // The owner's block runs in both cases.
  if (scrollView_->zoomScale() == minimum) {
    const double scale = (minimum + scrollView_->maximumZoomScale()) / 2;
    const gfx::Size page = scrollView_->bounds().size;
    const gfx::Point tap = gesture.locationInView(imageView_.get());
    const double width = page.width / scale, height = page.height / scale;
    scrollView_->zoomToRect({tap.x - width / 2, tap.y - height / 2, width, height}, true);
  } else {
    scrollView_->setZoomScale(minimum, true);
  }
  if (doubleTap_) doubleTap_(*this, gesture);
}

void SimZoomImagelView::didRecognizeLongPress(ui::GestureRecognizer& gesture) {
  // Only the Began state is forwarded, so the owner's block runs once per press rather than once
  // for each later state change.
  if (gesture.state() == ui::GestureRecognizerState::Began && longPress_) longPress_(*this, gesture);
}
