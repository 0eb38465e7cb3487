/*
 * Picks one image for its layer each time something changes: the current animation frame while
 * animating, else the highlighted image when highlighted and set, else the plain image. Animation
 * steps through the frames with one main-queue callback per frame, which carries the next index
 * and the cycles left. Stopping, setting new frames or destroying the view cancels the pending
 * callback.
 */
#include "ui/ImageView.h"

#include "fnd/RunLoop.h"
#include "gfx/Image.h"
#include "ui/Layer.h"

namespace ui {

ImageView::ImageView(const gfx::Rect& frame) : View(frame) { setUserInteractionEnabled(false); }

ImageView::ImageView(std::shared_ptr<const gfx::Image> image)
    : View(image ? gfx::Rect({0, 0}, image->size()) : gfx::Rect{}) {
  setUserInteractionEnabled(false);
  setImage(std::move(image));
}

ImageView::~ImageView() {
  if (nextFrame_) nextFrame_->cancel();
}

void ImageView::setImage(std::shared_ptr<const gfx::Image> image) {
  image_ = std::move(image);
  refresh();
}

void ImageView::setHighlightedImage(std::shared_ptr<const gfx::Image> image) {
  highlightedImage_ = std::move(image);
  refresh();
}

void ImageView::setHighlighted(bool h) {
  highlighted_ = h;
  refresh();
}

void ImageView::setAnimationImages(std::vector<std::shared_ptr<const gfx::Image>> frames) {
  if (animating_) stopAnimating();
  frames_ = std::move(frames);
}

fnd::Seconds ImageView::frameDuration() const {
  // A non-positive duration gives 1/30 s per frame; otherwise the duration is shared, so 1 s over
  // 4 frames is 0.25 s each.
  if (duration_.count() <= 0) return fnd::Seconds(1.0 / 30.0);
  return duration_ / static_cast<double>(frames_.size());
}

void ImageView::startAnimating() {
  if (frames_.empty()) return;
  if (nextFrame_) nextFrame_->cancel();
  animating_ = true;
  // A repeat count of zero becomes −1, which showFrame never counts down to zero, so the animation
  // loops until stopped.
  showFrame(0, repeatCount_ > 0 ? repeatCount_ : -1);
}

void ImageView::showFrame(std::size_t index, int cyclesLeft) {
  frameIndex_ = index;
  refresh();
  std::size_t next = index + 1;
  if (next == frames_.size()) {
    next = 0;
    // A cycle is counted off when the last frame wraps. With a count of 2 and 3 frames, the count
    // reaches 0 as frame 2 shows the second time, and the next callback stops instead of showing
    // frame 0.
    if (cyclesLeft > 0) --cyclesLeft;
  }
  // Weak, so a pending frame does not keep a released view alive.
  std::weak_ptr<ImageView> weak = std::static_pointer_cast<ImageView>(shared_from_this());
  nextFrame_ = fnd::mainQueue().after(frameDuration(), [weak, next, cyclesLeft] {
    auto self = weak.lock();
    if (!self) return;
    if (cyclesLeft == 0) {
      self->stopAnimating();
    } else {
      self->showFrame(next, cyclesLeft);
    }
  });
}

void ImageView::stopAnimating() {
  if (nextFrame_) nextFrame_->cancel();
  nextFrame_.reset();
  animating_ = false;
  refresh();
}

std::shared_ptr<const gfx::Image> ImageView::displayedImage() const {
  if (animating_ && frameIndex_ < frames_.size()) return frames_[frameIndex_];
  if (highlighted_ && highlightedImage_) return highlightedImage_;
  return image_;
}

void ImageView::refresh() { layer()->setContents(displayedImage()); }

gfx::Size ImageView::sizeThatFits(gfx::Size) const {
  auto shown = displayedImage();
  return shown ? shown->size() : gfx::Size{};
}

}  // namespace ui
