/*
 * Builds a ratio menu item: a black, rounded 50-point icon with a small centred title beneath it.
 * refreshViews reshapes the icon about its centre and retitles it when the ratio is set or turned.
 * changeOrientation animates that reshape.
 */
#include "media/PixRatioMenuItem.h"

#include "fnd/Clock.h"
#include "gfx/Font.h"
#include "gfx/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Layer.h"
#include "ui/ViewAnimation.h"

namespace {

constexpr double kRatioIconSide = 50;

}  // namespace

PixRatioMenuItem::PixRatioMenuItem(const gfx::Rect& frame) : ui::View(frame) {}

std::shared_ptr<PixRatioMenuItem> PixRatioMenuItem::initWithFrame(const gfx::Rect& frame,
                                                                  std::shared_ptr<const gfx::Image> iconImage) {
  auto item = std::make_shared<PixRatioMenuItem>(frame);
  const double w = frame.width();
  // The icon starts as a 50 × 50 square, 10 points in from the left and 5 down.
  item->iconView_ = std::make_shared<ui::ImageView>(gfx::Rect(10, 5, kRatioIconSide, kRatioIconSide));
  item->iconView_->setBackgroundColor(gfx::Color::black());
  item->iconView_->setImage(std::move(iconImage));
  item->iconView_->setClipsToBounds(true);
  item->iconView_->setContentMode(ui::ContentMode::ScaleAspectFill);
  item->iconView_->layer()->setCornerRadius(3);
  item->addSubview(item->iconView_);
  // The title spans the item's width at y = width − 10 and is 15 points high.
  item->titleLabel_ = std::make_shared<ui::Label>(gfx::Rect(0, w - 10, w, 15));
  item->titleLabel_->setBackgroundColor(gfx::Color::clear());
  item->titleLabel_->setFont(gfx::Font::systemFont(10));
  item->titleLabel_->setTextAlignment(gfx::TextAlignment::Center);
  item->addSubview(item->titleLabel_);
  return item;
}

void PixRatioMenuItem::setRatio(const PixRatio& ratio) {
  // An equal ratio leaves the views as they are.
  if (ratio_ == ratio) return;
  ratio_ = ratio;
  refreshViews();
}

void PixRatioMenuItem::refreshViews() {
  // Until a ratio is set the item shows only its first square icon.
  if (!ratio_ || !iconView_) return;
  titleLabel_->setText(ratio_->description());
  const gfx::Point centre = iconView_->center();
  const double r = ratio_->ratio();
  gfx::Size size{kRatioIconSide, kRatioIconSide};
  if (r == 0) {
    const auto image = iconView_->image();
    // With no image a 1 × 1 size is used, so a free ratio keeps the icon square.
    const gfx::Size own = image ? image->size() : gfx::Size{1, 1};
    if (own.width >= own.height && own.width > 0) {
      // A free ratio takes the picture's aspect: a 200 × 100 image gives a 50 × 25 icon.
      size = {kRatioIconSide, kRatioIconSide * own.height / own.width};
    } else if (own.height > 0) {
      size = {kRatioIconSide * own.width / own.height, kRatioIconSide};
    }
  } else if (ratio_->isLandscape()) {
    // Landscape 4 : 3 has r = 0.75, giving 50 × 37.5. Portrait has r ≈ 1.33, giving 37.5 × 50 on
    // the next branch.
    size = {kRatioIconSide, kRatioIconSide * r};
  } else {
    size = {kRatioIconSide / r, kRatioIconSide};
  }
  // The new size is placed around the old centre, so the icon reshapes in place.
  iconView_->setFrame(gfx::Rect(centre.x - size.width / 2, centre.y - size.height / 2, size.width, size.height));
}

void PixRatioMenuItem::changeOrientation() {
  if (!ratio_) return;
  ratio_->setIsLandscape(!ratio_->isLandscape());
  ui::ViewAnimation::animate(fnd::Seconds(0.2), [this] { refreshViews(); });
}
