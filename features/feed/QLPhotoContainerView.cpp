#include "features/feed/QLPhotoContainerView.h"

#include "core/util/Image+SimCategory.h"
#include "ui/ImageView.h"
#include "ui/Screen.h"
#include "webimage/ImageView+WebImage.h"

namespace {
const gfx::Color kPhotoPlaceholder = gfx::Color::rgb(242, 242, 242);
}  // namespace

QLPhotoContainerView::QLPhotoContainerView(const gfx::Rect& frame) : ui::View(frame) {}

// Subviews need their superview owned, which a constructor is not yet.
void QLPhotoContainerView::makeSubviews() {
  if (madeSubviews_) return;
  madeSubviews_ = true;
  imageView_ = std::make_shared<ui::ImageView>(bounds());
  imageView_->setContentMode(ui::ContentMode::ScaleAspectFill);
  imageView_->setBackgroundColor(kPhotoPlaceholder);
  addSubview(imageView_);
}

void QLPhotoContainerView::setThumbnailPicURL(const std::string& url) {
  makeSubviews();
  webimage::cancelCurrentImageLoad(*imageView_);
  if (!url.empty()) {
    static const std::shared_ptr<const gfx::Image> placeholder = imageWithColor(kPhotoPlaceholder);
    // The picture fills the square: a JPEG may come reduced while both its sides still
    // cover the square's pixels (a phone photo of 2000×3000 in a 750-pixel square, half).
    const double scale = ui::Screen::main().scale();
    webimage::setImageWithURL(*imageView_, url, placeholder, nullptr,
                              {bounds().width() * scale, bounds().height() * scale});
  }
  setNeedsLayout();
  layoutIfNeeded();
}

void QLPhotoContainerView::layoutSubviews() {
  makeSubviews();
  imageView_->setFrame(bounds());
}
