#include "features/feed/QLStatusIconLabel.h"

#include "ui/ImageView.h"
#include "ui/Label.h"

QLStatusIconLabel::QLStatusIconLabel(const gfx::Rect& frame) : ui::View(frame) {}

// Subviews need their superview owned, which a constructor is not yet.
void QLStatusIconLabel::makeSubviews() {
  if (madeSubviews_) return;
  madeSubviews_ = true;
  iconImageView_ = std::make_shared<ui::ImageView>(gfx::Rect{0, 0, 11, 11});
  addSubview(iconImageView_);
  label_ = std::make_shared<ui::Label>();
  label_->setTextColor(gfx::Color::rgb(144, 150, 158));
  label_->setFont(gfx::Font::systemFont(13));
  addSubview(label_);
}

void QLStatusIconLabel::setUpWithIconImage(std::shared_ptr<const gfx::Image> image,
                                           const std::string& text) {
  makeSubviews();
  iconImageView_->setImage(std::move(image));
  label_->setText(text);
  label_->sizeToFit();
  setNeedsLayout();
  layoutIfNeeded();
}

void QLStatusIconLabel::layoutSubviews() {
  makeSubviews();
  const double middle = bounds().height() / 2;
  const gfx::Rect icon = iconImageView_->frame();
  iconImageView_->setFrame({0, middle - icon.height() / 2, icon.width(), icon.height()});
  const gfx::Rect text = label_->frame();
  label_->setFrame({icon.width() + 4, middle - text.height() / 2, text.width(), text.height()});
}
